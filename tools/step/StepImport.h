// Reads the assembly structure of a STEP file (AP203, AP214, AP242) into a plain
// ProductStructure document, through Open CASCADE's XCAF reader.
//
// Each distinct product becomes a reference, each assembly component an instance of its
// product under its father with the component's placement, and each product that carries
// geometry of its own (a part) one representation reference and one representation
// instance. The caller owns the returned document; nothing is kept between calls.
//
// Bad input (not a STEP file, truncated, syntax errors, no product, unreadable file)
// throws ProductStructureError naming the file and what is wrong.
//
// Threads: calls are serialised inside (the reader's application object is shared). On
// first use the function removes Open CASCADE's console printers for the whole process,
// so that its messages do not mix with the output of the program that reads.
#pragma once

#include <functional>
#include <string>

#include "document/ProductStructure.h"

// Progress of one import: fraction goes from 0 to 1 and never decreases; stage names
// what is being done ("reading", "transferring", "building"). It is called on the
// importing thread or, serialised, on a reader's worker thread.
using StepProgress = std::function<void(double fraction, const std::string& stage)>;

ProductStructure ImportStep(const std::string& path, const StepProgress& progress = {});
