// The host's error log. Each record has a severity, the source position that wrote
// it, a key and a text that a writer callback streams into the record. Records are
// written to stderr and kept in memory, where the test kit reads them.
#pragma once

#include <string>
#include <vector>

#include "KORHostExport.h"

class KOR_HOST_API KOROmxTextStream {
 public:
  KOROmxTextStream& operator<<(const char* text);
  KOROmxTextStream& operator<<(int value);
  const std::string& Text() const noexcept { return _text; }

 private:
  std::string _text;
};

struct KOROmxLogRecord {
  int severity;
  std::string file;
  int line;
  std::string key;
  std::string text;
};

class KOR_HOST_API KOROmx {
 public:
  enum Severity { Error = 0, Warning = 1, Information = 2 };
  typedef void (*TextWriter)(KOROmxTextStream& stream);

  static void LogError(Severity severity, const char* file, int line, const char* key,
                       TextWriter writer);

  // The records written so far in this process, oldest first.
  static std::vector<KOROmxLogRecord> Records();
  static void ClearRecords();
  // Whether records are echoed to stderr (on by default).
  static void SetEcho(bool echo);
};
