// StepFileBytes: the bytes of a file to scan, as one span: the file memory-mapped where
// the system allows it (POSIX), read whole otherwise, or text that the caller holds. A
// scan reads the span once from the front; it lets go of what it has passed
// (Release), so that a mapped file takes no more memory than the part being read, and it
// learns where a sparse file has no data (NextData) without reading the holes.
// Move-only; one owner, one thread.
#pragma once

#include <cstddef>
#include <string>

class StepFileBytes {
 public:
  // The file at path. Throws ProductStructureError naming path when it cannot be opened
  // or read, or is no regular file (a directory, a pipe, a device): a scan reads a file
  // from its start to its end, which these have not.
  static StepFileBytes Open(const std::string& path);
  // text, which must outlive the object.
  static StepFileBytes Borrow(const std::string& text);

  StepFileBytes(StepFileBytes&& other) noexcept;
  StepFileBytes& operator=(StepFileBytes&& other) noexcept;
  StepFileBytes(const StepFileBytes&) = delete;
  StepFileBytes& operator=(const StepFileBytes&) = delete;
  ~StepFileBytes();

  const char* Data() const { return _data; }
  std::size_t Size() const { return _size; }

  // Asks the system to map the bytes of [offset, offset + length) at once, ahead of the
  // scan, rather than a page at a time as the scan reaches them (where it can).
  void Prefetch(std::size_t offset, std::size_t length) const;
  // Lets the system take back the memory of the bytes before offset (a mapped file's
  // pages, which it reads again from the file should they be needed).
  void Release(std::size_t offset) const;
  // The first offset at or after from where the file may hold data, skipping the holes
  // of a sparse file (which read as NUL bytes); Size() when none follows.
  std::size_t NextData(std::size_t from) const;
  // The first offset at or after from where a hole starts; Size() when none does.
  std::size_t NextHole(std::size_t from) const;

 private:
  StepFileBytes() = default;
  void Reset();

  const char* _data = nullptr;
  std::size_t _size = 0;
  int _fd = -1;          // of a mapped file, kept for the holes
  bool _mapped = false;  // _data is a mapping of _size bytes
  std::string _read;     // the file read whole, where it could not be mapped
};
