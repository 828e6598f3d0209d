// A reading program for the containment tests: answers as a reader does, or fails in
// one of the ways a reader can, as its argument says.
#include <unistd.h>

#include <csignal>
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
  if (mode == "stdout") {
    // What a reader prints goes nowhere; the answer still arrives.
    std::printf("noise\n");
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
