// The readings of a STEP file through Open CASCADE, for what needs its entities or its
// geometry, and as the references that the tests compare our own scanner with. Each runs
// our scanner's checks of the text first (StepScanner::CheckText), so that the text is
// refused as ImportStep refuses it before Open CASCADE parses anything (tokens and
// numbers it cannot take, entity numbers at or above 2^31, syntax errors, numbers defined
// twice), and so that Open CASCADE is given the file's text only, without what follows
// its end (NUL padding of any length). What the entities are and refer to is then Open
// CASCADE's to read and check. The scan's notes (the header) come first in leftOut.
//
// Calls are serialised (the reader's settings are process-wide). On first use Open
// CASCADE's console printers are removed for the whole process, so that its messages do
// not mix with the output of the program that reads.
#pragma once

#include <functional>
#include <string>

#include "ProductStructure.h"
#include "StepMesh.h"
#include "StepProgress.h"

// The structure from the entities that Open CASCADE's parser makes of the file
// (StepStructureReader), after its check list (StepCheckList): the reading that the
// contained reader program runs (ImportStepContained). keepModel leaves the parsed model
// allocated, for a program that ends right after (freeing the entities of a large file one
// by one costs a few percent of the parse).
ProductStructure ImportStepInProcess(const std::string& path, const StepProgress& progress = {},
                                     bool keepModel = false);

// The meshes of the shapes that the file holds, one for each representation of the
// structure that our readings make of it (StepStructureRules): the shape that Open
// CASCADE transfers of the product definition alone, meshed (StepShapeMesher) with the
// relative deflection given, in the document's length unit; each handed to send as it is
// made, in the order of the products. A part whose meshing fails is sent as failed;
// the file's text, its parse and check fail as ImportStepInProcess does. No XCAF
// document is made: the meshes are the structure's, by its ids. keepModel as there.
void MeshStepInProcess(const std::string& path, double deflection, const StepProgress& progress,
                       const std::function<void(const StepMesh&)>& send, bool keepModel = false);

// The same reading of a whole file held in memory; origin names it in messages.
ProductStructure ImportStepEntitiesText(const std::string& text, const std::string& origin);

// The structure as Open CASCADE's XCAF transfer builds it, translating all geometry,
// after the same checks (cycles are refused before the transfer could recurse): the path
// for what needs shapes, and a reference that the tests compare the reading with. Ids
// are XCAF's label entries; lengths are in millimetres, to which the transfer converts.
ProductStructure ImportStepThroughXcaf(const std::string& path, const StepProgress& progress = {});
