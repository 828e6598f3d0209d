#include "VeltraneWorkspace.h"

#include <cstdio>
#include <cstring>

#include "KOROMModule.h"
#include "KORPSSession.h"
#include "PSChecker.h"
#include "PSFile.h"
#include "PSJsonReader.h"
#include "PSSessionBuilder.h"
#include "PSSessionExtractor.h"
#include "VeltraneError.h"
#include "VeltraneSample.h"
#include "VltTypes.h"

#if defined(VELTRANE_WITH_STEP)
#include "StepImport.h"
#endif

#if defined(_WIN32)
#include <io.h>
#define VELTRANE_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define VELTRANE_ISATTY(fd) isatty(fd)
#endif

namespace {

// The library walks the references below a product recursively, one call level per
// reference on a chain: deeper structures are refused rather than left to overflow the
// stack (the command's stack holds this depth on every platform it is built for).
constexpr std::size_t kMaxDepth = 10000;

// Below this many objects a load is quick enough to need no progress line.
constexpr std::size_t kProgressFrom = 20000;
constexpr std::size_t kReadingNoticeFrom = 4 << 20;  // bytes

// The example module's types, which objects of a document get when it names none.
PSComponentTypes ExampleTypes() {
  return {VltTypes::kProduct, VltTypes::kProductInstance, VltTypes::kRepresentation,
          VltTypes::kRepresentationInstance};
}

PSSessionBuilder::Progress ProgressOnTerminal(const std::string& origin, std::size_t total) {
  if (total < kProgressFrom || !VELTRANE_ISATTY(2)) return PSSessionBuilder::Progress();
  return [origin](std::size_t done, std::size_t all) {
    std::fprintf(stderr, "\rveltrane: loading %s: %zu%% (%zu of %zu objects)", origin.c_str(),
                 done * 100 / all, done, all);
    if (done == all) std::fputc('\n', stderr);
    std::fflush(stderr);
  };
}

// A STEP file is known by its first line, "ISO-10303-21;", whatever its name. A file
// named .stp or .step goes to the STEP reader as well, so that one that is not STEP is
// told so rather than read as malformed JSON.
bool IsStep(const std::string& file) {
  static const char kStepHeader[] = "ISO-10303-21;";
  const std::size_t length = sizeof kStepHeader - 1;
  if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
    char head[sizeof kStepHeader] = {};
    const std::size_t got = std::fread(head, 1, length, in);
    std::fclose(in);
    if (got == length && std::memcmp(head, kStepHeader, length) == 0) return true;
  }
  const std::string::size_type dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = file.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == "stp" || extension == "step";
}

// The document of file: a STEP assembly by its content or name (when the STEP reader
// is built in), the JSON format otherwise; the sample when file is empty.
ProductStructure ReadDocument(const std::string& file, const std::string& origin) {
  if (file.empty()) return PSJsonReader::Read(kVeltraneSample, origin);
  if (IsStep(file)) {
#if defined(VELTRANE_WITH_STEP)
    StepProgress progress;
    if (VELTRANE_ISATTY(2))
      progress = [file](double fraction, const std::string& stage) {
        std::fprintf(stderr, "\rveltrane: %s %s: %3d%%", stage.c_str(), file.c_str(),
                     static_cast<int>(fraction * 100));
        if (fraction >= 1) std::fputc('\n', stderr);
        std::fflush(stderr);
      };
    return ImportStep(file, progress);
#else
    throw ProductStructureError(file + ": this veltrane was built without the STEP reader");
#endif
  }
  const std::string text = PSFile::Read(file);
  // Reading a large file takes a while before the build's progress can start.
  if (text.size() >= kReadingNoticeFrom && VELTRANE_ISATTY(2))
    std::fprintf(stderr, "veltrane: reading %s (%zu MB)\n", file.c_str(), text.size() >> 20);
  return PSJsonReader::Read(text, origin);
}

}  // namespace

VeltraneWorkspace::VeltraneWorkspace() = default;
VeltraneWorkspace::~VeltraneWorkspace() = default;

void VeltraneWorkspace::LoadModules() {
  for (const char* module : {"VeltraneAdapt", "VeltraneExample"}) {
    KORString error;
    if (FAILED(KOROMModuleLoader::Load(module, &error)))
      throw VeltraneError(VeltraneError::kFailure, error.Text());
  }
}

void VeltraneWorkspace::Open(const std::string& file) {
  try {
    const std::string origin = file.empty() ? "<sample>" : file;
    ProductStructure structure = ReadDocument(file, origin);
    auto session = std::make_unique<KORPSSession>();
    const std::size_t total = structure.references.size() + structure.instances.size() +
                              structure.repReferences.size() + structure.repInstances.size();
    PSSessionBuilder::Build(structure, *session, origin, ExampleTypes(),
                            ProgressOnTerminal(origin, total));
    // The builder has checked the structure, so it has no cycle.
    const std::size_t depth = PSChecker::Depth(structure);
    if (depth > kMaxDepth)
      throw ProductStructureError(origin + ": the structure is " + std::to_string(depth) +
                                  " references deep; veltrane reads at most " +
                                  std::to_string(kMaxDepth));
    _session = std::move(session);
    _origin = origin;
    _root = structure.root;
    _lengthUnit = structure.lengthUnit;
    _leftOut = std::move(structure.leftOut);
  } catch (const ProductStructureError& e) {
    throw VeltraneError(VeltraneError::kBadInput, e.what());
  }
}

KORBaseUnknown* VeltraneWorkspace::Root() const { return Find(_root); }

KORBaseUnknown* VeltraneWorkspace::Find(const std::string& id) const {
  KORPSObject* object = _session ? _session->Find(id) : nullptr;
  if (!object)
    throw VeltraneError(VeltraneError::kBadInput, _origin + ": unknown id \"" + id + "\"");
  return object;
}

ProductStructure VeltraneWorkspace::Extract() const {
  ProductStructure structure = PSSessionExtractor::Extract(*_session, _root, ExampleTypes());
  structure.lengthUnit = _lengthUnit;
  structure.leftOut = _leftOut;
  return structure;
}
