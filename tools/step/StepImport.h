// Reads the assembly structure of a STEP file (AP203, AP214, AP242) into a plain
// ProductStructure document, without Open CASCADE: our own scanner reads the file's text
// once (StepScanner) and StepStructureRules makes the document of what it found: each
// product definition a reference, each assembly usage an instance with its own id, name
// and placement, one representation per product with geometry, the file's length unit,
// and what was left out. docs/step-import.md describes the rules.
//
// Bad input (not a STEP file, truncated, syntax errors, an entity of the structure that
// refers to an entity of the wrong type, no product, a cycle of usages, an unreadable
// file) throws ProductStructureError naming the file and what is wrong. The caller owns
// the returned document; nothing is kept between calls. Thread-safe.
#pragma once

#include <string>

#include "ProductStructure.h"
#include "StepContainment.h"
#include "StepProgress.h"

// The import that veltrane uses, in this process, under the limits of
// StepLimits::FromEnvironment() (StepContainment.h): the memory that the reading holds
// and the time it takes. The file is memory-mapped and read once.
ProductStructure ImportStep(const std::string& path, const StepProgress& progress = {});

// The same reading of a whole file held in memory; origin names it in messages.
ProductStructure ImportStepText(const std::string& text, const std::string& origin);

// The reading from Open CASCADE's entity model (ImportStepInProcess, StepOcctImport.h) in
// the child program StepReaderProgram(), under the limits of StepLimits::FromEnvironment()
// (StepContainment), so that a crash, a hang or memory exhausted inside Open CASCADE ends
// as a ProductStructureError naming the file: the way to a file's geometry.
ProductStructure ImportStepContained(const std::string& path, const StepProgress& progress = {});

// The meshes of the shapes that the file holds, by the ids of the representations of
// ImportStep's document: made by Open CASCADE in the same child program
// (MeshStepInProcess, StepOcctImport.h), with deflection the largest distance between a
// triangle and its surface as a fraction of its part's size, in the document's length
// unit. Each mesh goes to meshes as it comes, so that those made before the reader failed
// are kept; then a reader that failed, or a file that cannot be read, throws
// ProductStructureError naming the file, as ImportStepContained does.
void MeshStepContained(const std::string& path, double deflection,
                       const StepContainment::MeshSink& meshes, const StepProgress& progress = {});

// The program of ImportStepContained and MeshStepContained: VELTRANE_STEP_READER when set,
// otherwise veltrane-step-reader in the folder of the running program.
std::string StepReaderProgram();
