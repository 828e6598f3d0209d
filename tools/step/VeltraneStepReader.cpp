// veltrane-step-reader: reads one STEP file for veltrane, which runs it as a child
// process (StepContainment) and takes the answer back over a pipe, so that whatever goes
// wrong inside the reader cannot take veltrane down. It answers with the file's document,
// or, with --mesh, with the meshes of the shapes that the file holds (deflection relative
// to each part's size).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "StepContainment.h"
#include "StepOcctImport.h"

namespace {

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: veltrane-step-reader FILE | --mesh DEFLECTION FILE (veltrane runs it)\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) {
    const std::string path = argv[1];
    StepContainment::Serve(path, [&path](const StepProgress& progress) {
      return ImportStepInProcess(path, progress, true);
    });
  }
  if (argc != 4 || std::strcmp(argv[1], "--mesh") != 0) Usage();
  char* end = nullptr;
  const double deflection = std::strtod(argv[2], &end);
  if (end == argv[2] || *end != '\0' || !std::isfinite(deflection) || !(deflection > 0)) Usage();
  const std::string path = argv[3];
  StepContainment::ServeMeshes(
      path, [&path, deflection](const StepProgress& progress,
                                const std::function<void(const StepMesh&)>& send) {
        MeshStepInProcess(path, deflection, progress, send, true);
      });
}
