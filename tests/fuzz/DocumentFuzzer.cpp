// Fuzz target of the JSON reader and the session builder: any input is either refused
// with ProductStructureError or read, written back and read again to the same
// structure, and built into a session. Anything else (a crash, a leak, a sanitizer
// report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "KORPSSession.h"
#include "PSJsonReader.h"
#include "PSJsonWriter.h"
#include "PSSessionBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ProductStructure structure;
  try {
    structure = PSJsonReader::Read(text, "input");
  } catch (const ProductStructureError&) {
    return 0;
  }
  if (!(PSJsonReader::Read(PSJsonWriter::Write(structure), "written") == structure)) std::abort();
  KORPSSession session;
  try {
    PSSessionBuilder::Build(structure, session, "input", PSComponentTypes::HostBaseTypes());
  } catch (const ProductStructureError&) {
  }
  return 0;
}
