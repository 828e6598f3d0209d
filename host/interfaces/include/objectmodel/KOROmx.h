// The host's error log. Each record has a severity, the source position that wrote
// it, a key and a text that a writer callback streams into the record. Records are
// written to stderr and kept in memory, where the test kit reads them.
#pragma once

#include "KORHostExport.h"
#include "KORListVal.h"
#include "KORUnicodeString.h"

// The stream into which an error record's text is written.
class KOR_HOST_API KOROmxTextStream {
 public:
  KOROmxTextStream& operator<<(const char* text);
  KOROmxTextStream& operator<<(int value);
  // The text streamed so far, valid while the stream lives unchanged.
  const char* Text() const noexcept { return _text.Chars(); }

 private:
  KORTextBuffer _text;
};

// One record of the error log: its severity, where it was written and its text.
struct KOROmxLogRecord {
  int severity;
  KORString file;
  int line;
  KORString key;
  KORString text;
};

// The host's error log: LogError writes one record, whose text a callback streams.
class KOR_HOST_API KOROmx {
 public:
  enum Severity { Error = 0, Warning = 1, Information = 2 };
  typedef void (*TextWriter)(KOROmxTextStream& stream);

  static void LogError(Severity severity, const char* file, int line, const char* key,
                       TextWriter writer);

  // The records written so far in this process, oldest first.
  static KORListVal<KOROmxLogRecord> Records();
  static void ClearRecords();
  // Whether records are echoed to stderr (on by default).
  static void SetEcho(bool echo);
};
