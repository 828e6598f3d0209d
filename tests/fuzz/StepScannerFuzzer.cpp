// Fuzz target of our own STEP scanner and the structure rules, the reading that veltrane
// does: any input is either refused with ProductStructureError or read into a document
// that holds together (the session builder takes it) and that the child's encoding hands
// back unchanged. Anything else (a crash, a sanitizer report, a leak, another exception,
// memory beyond the reading's limit) is a finding. Unlike the Open CASCADE target, it
// needs no child process: the scanner has no faults of a third party to contain.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "StepFuzzChecks.h"
#include "StepImport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // What the reading may hold: far below the fuzzer's own limit, so that a scan that
  // held more than its limit allows would be told as a refusal, not as memory exhausted.
  ::setenv("VELTRANE_STEP_MEMORY_LIMIT", "256", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ProductStructure structure;
  try {
    structure = ImportStepText(text, "input");
  } catch (const ProductStructureError&) {
    return 0;
  }
  CheckStepDocument(structure);
  return 0;
}
