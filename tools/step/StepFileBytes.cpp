/*
 * Presents a file or a caller's string to a scan as one contiguous span, whatever holds the bytes.
 * On POSIX, Open maps a regular file and keeps its descriptor; when mapping fails, and on other
 * platforms, the text is read into a string that the object owns. Prefetch and Release act on a
 * mapping alone, while NextData and NextHole ask the descriptor and, without one, treat the whole
 * span as data. Destruction and move assignment both give resources back through Reset.
 */
#include "StepFileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "ProductStructure.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define VELTRANE_STEP_MAPPED 1
#endif

StepFileBytes StepFileBytes::Borrow(const std::string& text) {
  StepFileBytes bytes;
  bytes._data = text.data();
  bytes._size = text.size();
  return bytes;
}

#if defined(VELTRANE_STEP_MAPPED)

namespace {

[[noreturn]] void CannotOpen(const std::string& path, int error) {
  throw ProductStructureError::At(path,
                                  std::string("cannot open the file: ") + std::strerror(error));
}

std::size_t PageSize() {
  static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

StepFileBytes StepFileBytes::Open(const std::string& path) {
  // Without blocking: a FIFO would otherwise wait for a writer before anything is known.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    struct stat info {};
    if (errno == EISDIR || (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
      throw ProductStructureError::At(path, "is a directory, not a STEP file");
    CannotOpen(path, errno);
  }
  StepFileBytes bytes;
  // Owned by bytes from here on, so each throw below closes the descriptor through the destructor.
  bytes._fd = fd;
  struct stat info {};
  if (::fstat(fd, &info) != 0) CannotOpen(path, errno);
  // Opening a directory read-only can succeed, so it is told apart here too.
  if (S_ISDIR(info.st_mode))
    throw ProductStructureError::At(path, "is a directory, not a STEP file");
  if (!S_ISREG(info.st_mode))
    throw ProductStructureError::At(path,
                                    "a STEP file must be a regular file, not a pipe or a device");
  bytes._size = static_cast<std::size_t>(info.st_size);
  // mmap refuses a length of zero, so an empty file keeps a null Data() and a Size() of 0.
  if (bytes._size == 0) return bytes;
  void* mapping = ::mmap(nullptr, bytes._size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapping == MAP_FAILED) {
    // A file that cannot be mapped (a file system without it) is read whole.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) throw ProductStructureError::At(path, "cannot read the file");
    bytes._read = text.str();
    bytes._data = bytes._read.data();
    bytes._size = bytes._read.size();
    return bytes;
  }
  ::posix_madvise(mapping, bytes._size, POSIX_MADV_SEQUENTIAL);
  bytes._data = static_cast<const char*>(mapping);
  bytes._mapped = true;
  return bytes;
}

void StepFileBytes::Prefetch(std::size_t offset, std::size_t length) const {
#if defined(MADV_POPULATE_READ)
  if (!_mapped || offset >= _size) return;
  // madvise needs a page-aligned start: with 4096-byte pages, offset 10000 and length 5000 give
  // start 8192 and, in a large enough file, end 15000.
  const std::size_t start = offset / PageSize() * PageSize();
  const std::size_t end = std::min(_size, offset + length);
  ::madvise(const_cast<char*>(_data) + start, end - start, MADV_POPULATE_READ);
#else
  static_cast<void>(offset);
  static_cast<void>(length);
#endif
}

void StepFileBytes::Release(std::size_t offset) const {
  if (!_mapped) return;
  // Rounded down, so that the page holding offset stays: with 4096-byte pages, offset 10000 lets
  // go of the first 8192 bytes. The mapping itself remains, and _data with it.
  const std::size_t pages = std::min(offset, _size) / PageSize() * PageSize();
  if (pages > 0) ::madvise(const_cast<char*>(_data), pages, MADV_DONTNEED);
}

std::size_t StepFileBytes::NextData(std::size_t from) const {
  if (from >= _size) return _size;
  if (_fd < 0) return from;
  const off_t at = ::lseek(_fd, static_cast<off_t>(from), SEEK_DATA);
  // ENXIO means that no data follows from; on any other error the bytes there count as data, so
  // they are read rather than skipped.
  if (at < 0) return errno == ENXIO ? _size : from;
  return std::min(_size, static_cast<std::size_t>(at));
}

std::size_t StepFileBytes::NextHole(std::size_t from) const {
  if (from >= _size || _fd < 0) return _size;
  const off_t at = ::lseek(_fd, static_cast<off_t>(from), SEEK_HOLE);
  if (at < 0) return _size;
  return std::min(_size, static_cast<std::size_t>(at));
}

void StepFileBytes::Reset() {
  // Needs _size as it was mapped, so this comes before the fields are cleared.
  if (_mapped) ::munmap(const_cast<char*>(_data), _size);
  if (_fd >= 0) ::close(_fd);
  _data = nullptr;
  _size = 0;
  _fd = -1;
  _mapped = false;
  _read.clear();
}

#else

StepFileBytes StepFileBytes::Open(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ProductStructureError::At(path, "cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  StepFileBytes bytes;
  bytes._read = text.str();
  bytes._data = bytes._read.data();
  bytes._size = bytes._read.size();
  return bytes;
}

void StepFileBytes::Prefetch(std::size_t, std::size_t) const {}
void StepFileBytes::Release(std::size_t) const {}
std::size_t StepFileBytes::NextData(std::size_t from) const { return from < _size ? from : _size; }
std::size_t StepFileBytes::NextHole(std::size_t) const { return _size; }
void StepFileBytes::Reset() {
  _data = nullptr;
  _size = 0;
  _read.clear();
}

#endif

StepFileBytes::StepFileBytes(StepFileBytes&& other) noexcept { *this = std::move(other); }

StepFileBytes& StepFileBytes::operator=(StepFileBytes&& other) noexcept {
  if (this == &other) return *this;
  Reset();
  // Tested before the move: a short string may keep its characters inside the object, so _data
  // must then point into this _read, not at the other's buffer. A mapping or borrowed text keeps
  // its address.
  const bool ownText = other._data != nullptr && other._data == other._read.data();
  _read = std::move(other._read);
  _data = ownText ? _read.data() : other._data;
  _size = other._size;
  // The source gives up descriptor and mapping, so that only one of the two objects closes and
  // unmaps them.
  _fd = std::exchange(other._fd, -1);
  _mapped = std::exchange(other._mapped, false);
  other._data = nullptr;
  other._size = 0;
  return *this;
}

StepFileBytes::~StepFileBytes() { Reset(); }
