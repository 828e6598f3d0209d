/*
 * Collects error records in one process-wide list and can echo them to stderr. LogError lets the
 * caller's writer fill a text stream, then stores that text with its severity, place and key.
 * Storing, reading and clearing the list share one mutex.
 */
#include "KOROmx.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "KORHostFaultHook.h"

namespace {

struct Log {
  std::mutex mutex;
  KORListVal<KOROmxLogRecord> records;
  std::atomic<bool> echo{true};
};

Log& TheLog() {
  static Log* const log = new Log;
  return *log;
}

}  // namespace

KOROmxTextStream& KOROmxTextStream::operator<<(const char* text) {
  _text.Append(text, KORTextBuffer::LengthOf(text));
  return *this;
}

KOROmxTextStream& KOROmxTextStream::operator<<(int value) {
  const std::string digits = std::to_string(value);
  _text.Append(digits.data(), static_cast<int>(digits.size()));
  return *this;
}

void KOROmx::LogError(Severity severity, const char* file, int line, const char* key,
                      TextWriter writer) {
  KORHostFaults::Enter("KOROmx::LogError");
  KOROmxTextStream stream;
  // The writer runs before the lock is taken, so it may log errors itself without deadlock.
  // Without a writer the text stays empty.
  if (writer) writer(stream);
  KOROmxLogRecord record{static_cast<int>(severity), file ? file : "", line, key ? key : "",
                         stream.Text()};
  Log& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  // Echoing under the lock keeps the printed lines whole and in the same order as the records.
  if (log.echo.load()) {
    std::fprintf(stderr, "[%d] %s:%d %s: %s\n", record.severity, record.file.CastToCharPtr(),
                 record.line, record.key.CastToCharPtr(), record.text.CastToCharPtr());
  }
  log.records.Append(record);
}

KORListVal<KOROmxLogRecord> KOROmx::Records() {
  Log& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  return log.records;
}

void KOROmx::ClearRecords() {
  Log& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.records.RemoveAll();
}

void KOROmx::SetEcho(bool echo) { TheLog().echo = echo; }
