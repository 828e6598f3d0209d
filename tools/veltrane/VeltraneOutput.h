// VeltraneOutput: the buffer of a stream (std::cout) while a command answers. It passes
// what is written on to a C stream (stdout, whose own buffer keeps the order with
// anything else written there) and keeps the system's reason for the first write that
// failed, which the stream's state alone does not tell ("No space left on device").
// It installs itself as the stream's buffer and puts the previous one back when
// destroyed; file stays the caller's. Not thread-safe.
#pragma once

#include <cstdio>
#include <ostream>
#include <streambuf>

class VeltraneOutput : public std::streambuf {
 public:
  VeltraneOutput(std::ostream& stream, std::FILE* file);
  ~VeltraneOutput() override;
  VeltraneOutput(const VeltraneOutput&) = delete;
  VeltraneOutput& operator=(const VeltraneOutput&) = delete;

  // The errno of the first write or flush that failed; 0 while none has.
  int Error() const noexcept { return _error; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize size) override;
  int sync() override;

 private:
  void Failed() noexcept;

  std::ostream& _stream;
  std::streambuf* _previous;
  std::FILE* _file;
  int _error = 0;
};
