// Fuzz target of the JSON reader and the session builder: any input is either refused
// with ProductStructureError or read, written back and read again to the same
// structure, and built into a session; streamed into a session as it is read, it builds
// the same session, or gives back the same whole document. Anything else (a crash, a
// leak, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "KORPSSession.h"
#include "PSInput.h"
#include "PSJsonReader.h"
#include "PSJsonWriter.h"
#include "PSSessionBuilder.h"
#include "PSSessionExtractor.h"
#include "PSSessionStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ProductStructure structure;
  try {
    structure = PSJsonReader::Read(text, "input");
  } catch (const ProductStructureError&) {
    return 0;
  }
  if (!(PSJsonReader::Read(PSJsonWriter::Write(structure), "written") == structure)) std::abort();
  const PSComponentTypes types = PSComponentTypes::HostBaseTypes();
  KORPSSession session;
  bool built = true;
  try {
    PSSessionBuilder::Build(structure, session, "input", types);
  } catch (const ProductStructureError&) {
    built = false;
  }
  // The same text, read once already: it reads again.
  PSInput input = PSInput::OfText(text);
  PSSessionStream stream(nullptr, types);
  const ProductStructure beside = PSJsonReader::Read(input, "input", stream);
  if (stream.Complete(beside.root)) {
    const std::unique_ptr<KORPSSession> streamed = stream.TakeSession();
    if (!built || !(PSSessionExtractor::Extract(*streamed, beside, types) ==
                    PSSessionExtractor::Extract(session, beside, types)))
      std::abort();
  } else if (!(stream.Whole(beside) == structure)) {
    std::abort();
  }
  return 0;
}
