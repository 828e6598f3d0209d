// Saving: the structure as the session holds it, written in the JSON file format to a
// temporary file beside output and renamed onto it.
#include "PSFile.h"
#include "PSJsonWriter.h"
#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneWorkspace.h"

void VeltraneSave(const VeltraneWorkspace& workspace, const std::string& output) {
  try {
    PSFile::WriteAtomically(output, PSJsonWriter::Write(workspace.Extract()));
  } catch (const ProductStructureError& e) {
    throw VeltraneError(VeltraneError::kBadInput, e.what());
  }
}
