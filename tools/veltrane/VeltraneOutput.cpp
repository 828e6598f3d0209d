#include "VeltraneOutput.h"

#include <cerrno>

VeltraneOutput::VeltraneOutput(std::ostream& stream, std::FILE* file)
    : _stream(stream), _previous(stream.rdbuf(this)), _file(file) {}

VeltraneOutput::~VeltraneOutput() { _stream.rdbuf(_previous); }

VeltraneOutput::int_type VeltraneOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (std::fputc(traits_type::to_char_type(c), _file) == EOF) {
    Failed();
    return traits_type::eof();
  }
  return c;
}

std::streamsize VeltraneOutput::xsputn(const char* text, std::streamsize size) {
  const std::size_t written = std::fwrite(text, 1, static_cast<std::size_t>(size), _file);
  if (written != static_cast<std::size_t>(size)) Failed();
  return static_cast<std::streamsize>(written);
}

int VeltraneOutput::sync() {
  if (std::fflush(_file) == 0) return 0;
  Failed();
  return -1;
}

// Taken at once, before anything else can change errno; a C library that sets none
// still gives a reason.
void VeltraneOutput::Failed() noexcept {
  if (_error == 0) _error = errno != 0 ? errno : EIO;
}
