// VeltraneWorkspace: what every command of veltrane works on: the adapter library and
// the example module, loaded through the host's module loader, and one product
// structure, read from a file (or the embedded sample) and built into a host session.
//
// The workspace owns the session; objects it hands out are lent. Not thread-safe.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KORBaseUnknown.h"
#include "ProductStructure.h"

class KORPSSession;

class VeltraneWorkspace {
 public:
  VeltraneWorkspace();
  ~VeltraneWorkspace();
  VeltraneWorkspace(const VeltraneWorkspace&) = delete;
  VeltraneWorkspace& operator=(const VeltraneWorkspace&) = delete;

  // Loads VeltraneAdapt and VeltraneExample; VeltraneError (failure) when one cannot be
  // loaded.
  static void LoadModules();

  // Reads and builds the structure of file (the JSON format, or a STEP assembly, known
  // by its first line or by a .stp or .step name, when the STEP reader is built in; what
  // the STEP reader left out is told on stderr). file may be a pipe (JSON only); an empty
  // name is refused, never taken for the sample. Throws VeltraneError (bad input) naming
  // what is wrong, where and which id. Shows progress on stderr for a large structure when
  // stderr is a terminal, and erases it when done.
  void Open(const std::string& file);
  // Reads and builds the embedded sample.
  void OpenSample();

  const std::string& Origin() const noexcept { return _origin; }
  const std::string& RootId() const noexcept { return _beside.root; }
  // The root reference, lent.
  KORBaseUnknown* Root() const;
  // The object of that id, lent; VeltraneError (bad input) when there is none.
  KORBaseUnknown* Find(const std::string& id) const;
  KORPSSession& Session() const noexcept { return *_session; }
  // The unit of the structure's lengths as its file states it (metres 0: none stated).
  const PSLengthUnit& LengthUnit() const noexcept { return _beside.lengthUnit; }
  // What the file holds and the structure does not carry, one line each.
  const std::vector<std::string>& LeftOut() const noexcept { return _beside.leftOut; }
  // The geometry file that the document names for a representation reference, as a
  // path to open (relative to the document's folder; to the current folder for a
  // document read from a pipe or the sample); empty when it names none.
  std::string GeometryFile(const std::string& repReference) const;
  // The structure as the session holds it now, with the file's members that the session
  // does not hold (the root, the unit, what it left out, the geometry files of its
  // representation references, ...).
  ProductStructure Extract() const;

 private:
  // Reads and builds the structure of file, or of the sample when file is null.
  void Load(const std::string* file);

  std::unique_ptr<KORPSSession> _session;
  std::string _origin;
  ProductStructure _beside;  // the file's members that the session does not hold
  // Nor does it hold geometry: the document's names, by representation reference, and
  // the folder they are relative to.
  std::map<std::string, std::string> _geometry;
  std::string _folder;
};
