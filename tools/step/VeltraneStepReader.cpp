// veltrane-step-reader: reads one STEP file for veltrane, which runs it as a child
// process (StepContainment) and takes the document back over a pipe, so that whatever
// goes wrong inside the reader cannot take veltrane down.
#include <cstdio>

#include "StepContainment.h"
#include "StepOcctImport.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: veltrane-step-reader FILE (veltrane runs it)\n");
    return 2;
  }
  const std::string path = argv[1];
  StepContainment::Serve(path, [&path](const StepProgress& progress) {
    return ImportStepInProcess(path, progress, true);
  });
}
