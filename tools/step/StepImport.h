// Reads the assembly structure of a STEP file (AP203, AP214, AP242) into a plain
// ProductStructure document.
//
// The structure comes from the entities that Open CASCADE's parser makes of the file
// (StepStructureReader): each product definition a reference, each assembly usage an
// instance with its own id, name and placement, one representation per product with
// geometry, the file's length unit, and what was left out. No geometry is translated.
// Before that, StepFrame checks the file's frame and StepCheckList what the parser
// found wrong. docs/step-import.md describes the rules.
//
// Bad input (not a STEP file, truncated, syntax errors, an entity of the structure that
// the parser refused, no product, a cycle of usages, an unreadable file) throws
// ProductStructureError naming the file and what is wrong. The caller owns the returned
// document; nothing is kept between calls.
#pragma once

#include <functional>
#include <string>

#include "ProductStructure.h"

// Progress of one import: fraction goes from 0 to 1 and never decreases; stage names
// what is being done ("reading", "building"; the XCAF path also "transferring"). It is
// called on the importing thread.
using StepProgress = std::function<void(double fraction, const std::string& stage)>;

// The import that veltrane uses: the reading runs in a child process, the program
// StepReaderProgram(), under the limits of StepLimits::FromEnvironment()
// (StepContainment), so that a crash, a hang or memory exhausted inside the reader ends as
// a ProductStructureError naming the file. Thread-safe.
ProductStructure ImportStep(const std::string& path, const StepProgress& progress = {});

// The reading program of ImportStep: VELTRANE_STEP_READER when set, otherwise
// veltrane-step-reader in the folder of the running program.
std::string StepReaderProgram();

// The same reading in this process, as the child of ImportStep runs it. Calls are
// serialised (the reader's settings are process-wide). On first use Open CASCADE's
// console printers are removed for the whole process, so that its messages do not mix
// with the output of the program that reads. keepModel leaves the parsed model allocated,
// for a program that ends right after (freeing the entities of a large file one by one
// costs a few percent of the parse).
ProductStructure ImportStepInProcess(const std::string& path, const StepProgress& progress = {},
                                     bool keepModel = false);

// The same reading of a whole file held in memory; origin names it in messages.
ProductStructure ImportStepText(const std::string& text, const std::string& origin);

// The structure as Open CASCADE's XCAF transfer builds it, translating all geometry,
// after the same checks (cycles are refused before the transfer could recurse): the path
// for what needs shapes, and the reference that the tests compare the reading with. Ids
// are XCAF's label entries; lengths are in millimetres, to which the transfer converts.
ProductStructure ImportStepThroughXcaf(const std::string& path, const StepProgress& progress = {});
