// Saving: the structure as the session holds it, written in the JSON file format to a
// temporary file beside output and renamed onto it. The file that was read is replaced
// only when it was JSON: a STEP file written over in another format would be lost.
#include "PSFile.h"
#include "PSJsonWriter.h"
#include "PSText.h"
#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneWorkspace.h"

void VeltraneSave(const VeltraneWorkspace& workspace, const std::string& output) {
  // By identity, not by name: a link, a hard link or another spelling of the input's path.
  if (workspace.FromStep() && PSFile::SameFile(workspace.File(), output))
    throw VeltraneError(VeltraneError::kBadInput,
                        PSText::Path(output) + ": cannot write: it is the file being read, " +
                            workspace.Origin() +
                            ", a STEP file that writing the JSON format over would lose; write "
                            "to another file");
  try {
    PSFile::WriteAtomically(output, PSJsonWriter::Write(workspace.Extract()));
  } catch (const ProductStructureError& e) {
    throw VeltraneError(VeltraneError::kBadInput, e.what());
  }
}
