#include "VeltraneWorkspace.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "KORPSSession.h"
#include "PSInput.h"
#include "PSJsonReader.h"
#include "PSSessionBuilder.h"
#include "PSSessionExtractor.h"
#include "PSSessionStream.h"
#include "PSText.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneProgress.h"
#include "VeltraneSample.h"

#if defined(VELTRANE_WITH_STEP)
#include "StepImport.h"
#endif

namespace {

// Below these sizes a load is quick enough to need no progress line.
constexpr std::size_t kProgressFrom = 20000;                // objects, of a whole document
constexpr std::uint64_t kStreamingProgressFrom = 1u << 20;  // bytes, of a streamed one

const char* const kNotRegular = ": a STEP file must be a regular file, not a pipe or a device";

// A file named .stp or .step goes to the STEP reader, so that one that is not STEP is
// told so rather than read as malformed JSON.
bool HasStepName(const std::string& file) {
  const std::string::size_type dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = file.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == "stp" || extension == "step";
}

// A STEP assembly: what the reader left out is told on stderr, not lost.
ProductStructure ReadStep(const std::string& file, const std::string& origin,
                          VeltraneProgress& progress) {
#if defined(VELTRANE_WITH_STEP)
  StepProgress stepProgress;
  if (progress.Enabled())
    stepProgress = [&origin, &progress](double fraction, const std::string& stage) {
      progress.Show(stage + " " + origin + ": " + std::to_string(static_cast<int>(fraction * 100)) +
                    "%");
    };
  ProductStructure structure;
  try {
    structure = ImportStep(file, stepProgress);
  } catch (const ProductStructureError& e) {
    // The STEP reader's messages start with the path as given: shown as an excerpt.
    const std::string message = e.what();
    if (message.compare(0, file.size() + 1, file + ":") != 0) throw;
    throw ProductStructureError(origin + message.substr(file.size()));
  }
  // What the reader left out is told, not lost: one note per line, the first few of
  // them and the rest counted (convert keeps them all).
  progress.Clear();
  for (const std::string& line : VeltraneFormat::ShownNotes(structure.leftOut))
    std::fprintf(stderr, "veltrane: note: %s: %s\n", origin.c_str(), PSText::Escaped(line).c_str());
  return structure;
#else
  (void)file;
  (void)progress;
  throw ProductStructureError(origin + ": this veltrane was built without the STEP reader");
#endif
}

// The JSON input of file, or none for a STEP assembly: one known by its name or by its
// first line, "ISO-10303-21;" (when the STEP reader is built in). The first bytes are
// looked at without being consumed, so that a pipe is read whole by the reader that takes
// it.
std::optional<PSInput> JsonInput(const std::string& file, const std::string& origin) {
  static const std::string kStepHeader = "ISO-10303-21;";
  if (HasStepName(file)) {
    // Told before the file is opened: opening a pipe waits for a writer.
    std::error_code ec;
    const std::filesystem::file_status status =
        std::filesystem::status(std::filesystem::u8path(file), ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status))
      throw ProductStructureError(origin + kNotRegular);
    return std::nullopt;
  }
  PSInput input = PSInput::OpenFile(file);
  if (input.Head(kStepHeader.size()) != kStepHeader) return input;
#if defined(VELTRANE_WITH_STEP)
  // The STEP reader reads a file by its name, and seeks in it.
  if (!input.IsRegular()) throw ProductStructureError(origin + kNotRegular);
#endif
  return std::nullopt;
}

// A streamed document is loaded as it is read: its progress is that of the reading.
PSJsonReader::Progress LoadingProgress(const PSInput& input, const std::string& origin,
                                       VeltraneProgress& progress) {
  if (!progress.Enabled() || (input.IsRegular() && input.Size() < kStreamingProgressFrom))
    return PSJsonReader::Progress();
  return [&origin, &progress](std::uint64_t done, std::uint64_t total) {
    progress.Show(
        "loading " + origin + ": " +
        (total ? std::to_string(done * 100 / total) + "%" : std::to_string(done >> 20) + " MiB"));
  };
}

}  // namespace

VeltraneWorkspace::VeltraneWorkspace(VeltraneModuleChoice choice) : _modules(std::move(choice)) {}
VeltraneWorkspace::~VeltraneWorkspace() = default;

void VeltraneWorkspace::LoadModules() { VeltraneModules().Load(nullptr); }

void VeltraneWorkspace::LoadChosenModules() { _modules.Load(nullptr); }

void VeltraneWorkspace::Open(const std::string& file) {
  if (file.empty())
    throw VeltraneError(VeltraneError::kBadInput, "the name of the file to open is empty");
  Load(&file);
}

void VeltraneWorkspace::OpenSample() { Load(nullptr); }

void VeltraneWorkspace::Load(const std::string* file) {
  try {
    const std::string origin = file ? PSText::Path(*file) : "<sample>";
    VeltraneProgress progress;
    // The input lends the sample's text, which lives as long as the process.
    static const std::string sample = kVeltraneSample;
    std::optional<PSInput> input =
        file ? JsonInput(*file, origin) : std::optional<PSInput>(PSInput::OfText(sample));
    const bool step = file && !input;
    Loaded loaded = input ? Stream(*input, origin, progress)
                          : Build(ReadStep(*file, origin, progress), origin, progress);
    _session = std::move(loaded.session);
    _beside = std::move(loaded.beside);
    _geometry = std::move(loaded.geometry);
    _origin = origin;
    // A pipe has no folder of its own: its names are taken from the current one.
    std::error_code ignored;
    _folder = file && std::filesystem::is_regular_file(*file, ignored)
                  ? std::filesystem::path(*file).parent_path().string()
                  : std::string();
    _file = file ? *file : std::string();
    _fromStep = step;
  } catch (const ProductStructureError& e) {
    throw VeltraneError(VeltraneError::kBadInput, e.what());
  }
}

VeltraneWorkspace::Loaded VeltraneWorkspace::Stream(PSInput& input, const std::string& origin,
                                                    VeltraneProgress& progress) {
  PSSessionStream stream(&_modules, _modules.Defaults());
  // A document that names its modules after objects of the example's types (not where
  // veltrane writes them) is read whole: loaded by need as those objects come, the
  // example would come before the modules that Load puts first.
  _modules.ExpectNamed(input.MayHaveMember("modules"));
  ProductStructure beside;
  try {
    beside = PSJsonReader::Read(input, origin, stream, LoadingProgress(input, origin, progress));
  } catch (...) {
    _modules.ExpectNamed(false);
    throw;
  }
  _modules.ExpectNamed(false);
  if (!stream.Complete(beside.root))
    return Build(stream.Whole(std::move(beside)), origin, progress);
  // What is left to load: a module that the document names and no object needed, the
  // example module when nothing names a module.
  _modules.Load(&beside);
  Loaded loaded;
  loaded.geometry = stream.Geometry();
  loaded.session = stream.TakeSession();
  loaded.beside = std::move(beside);
  return loaded;
}

VeltraneWorkspace::Loaded VeltraneWorkspace::Build(ProductStructure structure,
                                                   const std::string& origin,
                                                   VeltraneProgress& progress) {
  _modules.Load(&structure);
  _modules.Resolve(structure, origin);
  Loaded loaded;
  loaded.session = std::make_unique<KORPSSession>();
  const std::size_t total = structure.references.size() + structure.instances.size() +
                            structure.repReferences.size() + structure.repInstances.size();
  PSSessionBuilder::Progress building;
  if (total >= kProgressFrom)
    building = [&origin, &progress](std::size_t done, std::size_t all) {
      progress.Show("loading " + origin + ": " + std::to_string(done * 100 / all) + "% (" +
                    std::to_string(done) + " of " + std::to_string(all) + " objects)");
    };
  PSSessionBuilder::Build(structure, *loaded.session, origin, _modules.Defaults(), building);
  for (const PSRepReference& reference : structure.repReferences)
    if (!reference.geometry.empty()) loaded.geometry[reference.id] = reference.geometry;
  loaded.beside = PSSessionExtractor::Beside(std::move(structure));
  return loaded;
}

KORBaseUnknown* VeltraneWorkspace::Root() const { return Find(_beside.root); }

KORBaseUnknown* VeltraneWorkspace::Find(const std::string& id) const {
  KORPSObject* object = _session ? _session->Find(id) : nullptr;
  if (!object)
    throw VeltraneError(VeltraneError::kBadInput, _origin + ": unknown id " + PSText::Quoted(id));
  return object;
}

std::string VeltraneWorkspace::GeometryFile(const std::string& repReference) const {
  const auto it = _geometry.find(repReference);
  if (it == _geometry.end()) return std::string();
  return (std::filesystem::path(_folder) / it->second).string();
}

ProductStructure VeltraneWorkspace::Extract() const {
  // The document names the modules that its types come from: those it named, and those
  // that the command line named. Its objects leave out the types that the file format
  // gives them by default (the example's), so that it reads back as it was without the
  // command line's choice of types.
  ProductStructure beside = _beside;
  for (const std::string& module : _modules.Choice().modules)
    if (std::find(beside.modules.begin(), beside.modules.end(), module) == beside.modules.end())
      beside.modules.push_back(module);
  ProductStructure structure =
      PSSessionExtractor::Extract(*_session, beside, VeltraneModules::ExampleTypes());
  for (PSRepReference& reference : structure.repReferences) {
    const auto it = _geometry.find(reference.id);
    if (it != _geometry.end()) reference.geometry = it->second;
  }
  return structure;
}
