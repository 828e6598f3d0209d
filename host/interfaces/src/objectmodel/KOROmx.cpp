#include "KOROmx.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "KORHostFaultHook.h"

namespace {

struct Log {
  std::mutex mutex;
  std::vector<KOROmxLogRecord> records;
  std::atomic<bool> echo{true};
};

Log& TheLog() {
  static Log* const log = new Log;
  return *log;
}

}  // namespace

KOROmxTextStream& KOROmxTextStream::operator<<(const char* text) {
  if (text) _text += text;
  return *this;
}

KOROmxTextStream& KOROmxTextStream::operator<<(int value) {
  _text += std::to_string(value);
  return *this;
}

void KOROmx::LogError(Severity severity, const char* file, int line, const char* key,
                      TextWriter writer) {
  KORHostFaults::Enter("KOROmx::LogError");
  KOROmxTextStream stream;
  if (writer) writer(stream);
  KOROmxLogRecord record{static_cast<int>(severity), file ? file : "", line, key ? key : "",
                         stream.Text()};
  Log& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  if (log.echo.load()) {
    std::fprintf(stderr, "[%d] %s:%d %s: %s\n", record.severity, record.file.c_str(), record.line,
                 record.key.c_str(), record.text.c_str());
  }
  log.records.push_back(std::move(record));
}

std::vector<KOROmxLogRecord> KOROmx::Records() {
  Log& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  return log.records;
}

void KOROmx::ClearRecords() {
  Log& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.records.clear();
}

void KOROmx::SetEcho(bool echo) { TheLog().echo = echo; }
