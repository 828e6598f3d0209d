// VeltraneWorkspace: what every command of veltrane works on: the modules, loaded through
// the host's module loader (VeltraneModules: the adapter library, then the modules chosen
// and those that the document names, or the example module), and one product structure,
// read from a file (or the embedded sample), its types resolved against the types that
// the loaded modules declare, and built into a host session.
//
// The workspace owns the session; objects it hands out are lent. Not thread-safe.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KORBaseUnknown.h"
#include "ProductStructure.h"
#include "VeltraneModules.h"

class KORPSSession;
class PSInput;
class VeltraneProgress;

class VeltraneWorkspace {
 public:
  explicit VeltraneWorkspace(VeltraneModuleChoice choice = VeltraneModuleChoice());
  ~VeltraneWorkspace();
  VeltraneWorkspace(const VeltraneWorkspace&) = delete;
  VeltraneWorkspace& operator=(const VeltraneWorkspace&) = delete;

  // Loads VeltraneAdapt and VeltraneExample; VeltraneError (failure) when one cannot be
  // loaded.
  static void LoadModules();
  // Loads the modules that the choice names, without a structure (the example module
  // when it names none); VeltraneError (failure) when one cannot be loaded.
  void LoadChosenModules();

  // Reads and builds the structure of file (the JSON format, or a STEP assembly, known
  // by its first line or by a .stp or .step name, when the STEP reader is built in; what
  // the STEP reader left out is told on stderr). file may be a pipe (JSON only); an empty
  // name is refused, never taken for the sample. The modules that the choice and the
  // document name are loaded first (VeltraneError, failure, when one cannot be); an object
  // whose type no loaded module declares is refused naming the type, the modules loaded and
  // how to load another. Throws VeltraneError (bad input) naming what is wrong, where and
  // which id. Shows progress on stderr for a large structure when
  // stderr is a terminal, and erases it when done.
  void Open(const std::string& file);
  // Reads and builds the embedded sample.
  void OpenSample();

  const std::string& Origin() const noexcept { return _origin; }
  // The file opened, as given (empty for the sample), and whether it was read as STEP.
  const std::string& File() const noexcept { return _file; }
  bool FromStep() const noexcept { return _fromStep; }
  const std::string& RootId() const noexcept { return _beside.root; }
  // The root reference, lent.
  KORBaseUnknown* Root() const;
  // The object of that id, lent; VeltraneError (bad input) when there is none.
  KORBaseUnknown* Find(const std::string& id) const;
  KORPSSession& Session() const noexcept { return *_session; }
  // The modules loaded, and the types they declare.
  const VeltraneModules& Modules() const noexcept { return _modules; }
  // Whether a structure was opened.
  bool IsOpen() const noexcept { return _session != nullptr; }
  // The unit of the structure's lengths as its file states it (metres 0: none stated).
  const PSLengthUnit& LengthUnit() const noexcept { return _beside.lengthUnit; }
  // What the file holds and the structure does not carry, one line each.
  const std::vector<std::string>& LeftOut() const noexcept { return _beside.leftOut; }
  // The geometry file that the document names for a representation reference, as a
  // path to open (relative to the document's folder; to the current folder for a
  // document read from a pipe or the sample); empty when it names none.
  std::string GeometryFile(const std::string& repReference) const;
  // The folder that those paths are relative to; empty for the current one.
  const std::string& Folder() const noexcept { return _folder; }
  // The structure as the session holds it now, with the file's members that the session
  // does not hold (the root, the unit, what it left out, the geometry files of its
  // representation references, ...), naming the modules that the file and the command
  // line named.
  ProductStructure Extract() const;

 private:
  // What a load makes: the session, the document's members that it does not hold, and
  // the geometry files by representation reference.
  struct Loaded {
    std::unique_ptr<KORPSSession> session;
    ProductStructure beside;
    std::map<std::string, std::string> geometry;
  };

  // Reads and builds the structure of file, or of the sample when file is null.
  void Load(const std::string* file);
  // A JSON document streamed into the session as it is read; built whole when it cannot
  // be (PSSessionStream).
  Loaded Stream(PSInput& input, const std::string& origin, VeltraneProgress& progress);
  // A whole document, its modules loaded and its types resolved, checked and built.
  Loaded Build(ProductStructure structure, const std::string& origin, VeltraneProgress& progress);

  VeltraneModules _modules;
  std::unique_ptr<KORPSSession> _session;
  std::string _origin;
  std::string _file;
  bool _fromStep = false;
  ProductStructure _beside;  // the file's members that the session does not hold
  // Nor does it hold geometry: the document's names, by representation reference, and
  // the folder they are relative to.
  std::map<std::string, std::string> _geometry;
  std::string _folder;
};
