// A reading program for the containment tests: answers as a reader does, or fails in
// one of the ways a reader can, as its argument says.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "StepContainment.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "cut") {
    // A frame that announces more than it holds.
    const char frame[] = "R\x10\0\0\0\0\0\0\0VPS1";
    return ::write(3, frame, sizeof frame - 1) < 0 ? 1 : 0;
  }
  if (mode == "huge-frame" || mode == "unknown-frame") {
    // A frame that claims 2^63 bytes, or one of no kind a reader sends; then nothing more.
    const char huge[] = "R\0\0\0\0\0\0\0\x80";
    const char unknown[] = "Z\0\0\0\0\0\0\0\0";
    const char* frame = mode == "huge-frame" ? huge : unknown;
    if (::write(3, frame, 9) < 0) return 1;
    for (;;) ::pause();
  }
  if (mode == "meshes" || mode == "meshes-crash") {
    // Meshes as a mesher sends them: one of each kind; or one, then a crash.
    StepContainment::ServeMeshes(
        "f.stp",
        [&mode](const StepProgress& progress, const std::function<void(const StepMesh&)>& send) {
          progress(0.5, "meshing");
          StepMesh mesh;
          mesh.representation = "a/shape";
          mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
          mesh.indices = {0, 1, 2};
          send(mesh);
          if (mode == "meshes-crash") std::raise(SIGSEGV);
          StepMesh bare;
          bare.representation = "b/shape";
          bare.kind = StepMesh::Kind::NoFaces;
          send(bare);
          StepMesh failed;
          failed.representation = "c/shape";
          failed.kind = StepMesh::Kind::Failed;
          failed.failure = "no triangle";
          send(failed);
        });
  }
  if (mode == "mesh-garbled") {
    // A mesh frame whose bytes are no mesh.
    const char frame[] = "S\0\0\0\0\0\0\0\0M\x05\0\0\0\0\0\0\0VMS1x";
    if (::write(3, frame, sizeof frame - 1) < 0) return 1;
    for (;;) ::pause();
  }
  if (mode == "stdout") {
    // What a reader prints goes nowhere; the answer still arrives.
    std::printf("noise\n");
  }
  if (mode == "stderr") {
    // Nor does what it writes on its error output reach the caller's.
    std::fprintf(stderr, "free(): invalid pointer\n");
  }
  StepContainment::Serve("f.stp", [&mode](const StepProgress& progress) -> ProductStructure {
    if (mode == "error") throw ProductStructureError("f.stp: no product in the file");
    if (mode == "crash") std::raise(SIGSEGV);
    if (mode == "abort") std::abort();
    if (mode == "hang")
      for (;;) ::pause();
    if (mode == "exit") std::_Exit(7);
    if (mode == "throw") throw std::runtime_error("odd");
    if (mode == "hoard") {
      std::vector<std::vector<char>> hoard;
      for (;;) hoard.emplace_back(std::size_t(64) << 20, 'x');
    }
    if (mode == "hoard-abort" || mode == "hoard-fail") {
      // Memory taken until none is left, then a failure that does not say so: a crash
      // (a heap left corrupted), or an error of another kind.
      static void* volatile kept = nullptr;
      for (;;) {
        void* block = std::malloc(std::size_t(1) << 20);
        if (!block) break;
        std::memset(block, 'x', std::size_t(1) << 20);
        *static_cast<void**>(block) = kept;  // a chain the compiler cannot drop
        kept = block;
      }
      if (mode == "hoard-abort") std::abort();
      throw std::runtime_error("could not read the file");
    }
    if (mode == "grandchild" || mode == "grandchild-hang") {
      // A process of its own that inherits the pipes and outlives the reader, which tells
      // its number; then the reader answers, or hangs too.
      const pid_t grandchild = ::fork();
      if (grandchild == 0)
        for (;;) ::pause();
      progress(0.5, std::to_string(grandchild));
      if (mode == "grandchild-hang")
        for (;;) ::pause();
    }
    if (mode == "close-hang") {
      // Closes its pipes, then never ends.
      ::close(3);
      ::close(2);
      for (;;) ::pause();
    }
    if (mode == "pid-hang") {
      // Tells who it is, then waits to be killed.
      progress(0.5, std::to_string(::getpid()));
      for (;;) ::pause();
    }
    progress(0.25, "reading");
    progress(1.0, "building");
    ProductStructure doc;
    doc.root = "top";
    doc.lengthUnit = {"inch", 0.0254};
    PSReference top;
    top.id = "top";
    top.name = "Top \xC3\xA9";
    doc.references.push_back(top);
    doc.leftOut = {"one line"};
    return doc;
  });
}
