// PSInput: the bytes of a product-structure file, read once from start to end in
// blocks, so that a reader can parse a file of any size without holding its text: a
// regular file, or a pipe or device (`-f <(...)`, `/dev/stdin`), of which at most a
// bounded number of bytes is read since nothing says where it ends; or text in memory.
// It counts lines as it goes, so that an error can name the line and column of a byte
// just read.
//
// The input owns its file and closes it; text is lent and must outlive the input.
// Not thread-safe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

class PSInput {
 public:
  // How many bytes are read from a pipe or a device before it counts as too long.
  static constexpr std::uint64_t kStreamLimit = std::uint64_t{1} << 30;

  // Opens path. Throws ProductStructureError naming path and the reason when it cannot
  // be read (missing, a directory, no permission).
  static PSInput OpenFile(const std::string& path, std::uint64_t streamLimit = kStreamLimit);
  static PSInput OfText(const std::string& text);

  PSInput(PSInput&& other) noexcept;
  PSInput& operator=(PSInput&&) = delete;
  PSInput(const PSInput&) = delete;
  PSInput& operator=(const PSInput&) = delete;
  ~PSInput();

  // A regular file or text, whose size is known; false for a pipe or a device.
  bool IsRegular() const noexcept { return _regular; }
  // The size of a regular file or of text; 0 when unknown.
  std::uint64_t Size() const noexcept { return _size; }

  // Up to n of the first bytes (fewer when the input is shorter), leaving them to be
  // read. Only before anything was read.
  std::string Head(std::size_t n);

  // Byte by byte: AtEnd first (it reads the next block when needed), then Current and
  // Advance. AtEnd throws ProductStructureError when reading fails or a pipe or device
  // passes the limit.
  bool AtEnd() { return _next == _end && !Refill(); }
  char Current() const noexcept { return *_next; }
  void Advance() noexcept {
    if (*_next == '\n') NoteNewline();
    ++_next;
  }
  // Whether the top-level object of the input's JSON may have a member called name
  // (anywhere in it, before or after the others), found by a pass over the bytes that
  // leaves the reading where it was: false only when it surely has none; true for a pipe
  // or a device, which cannot be read twice, and for a key written with escapes. Only
  // before anything was read.
  bool MayHaveMember(const std::string& name);
  // How many bytes were read (advanced over) so far.
  std::uint64_t Offset() const noexcept {
    return _base + static_cast<std::uint64_t>(_next - _start);
  }
  // The line and column (from 1, counting bytes) of the byte at offset, which must be
  // one of the last few read.
  std::pair<std::uint64_t, std::uint64_t> Position(std::uint64_t offset) const noexcept;

  // Everything not read yet.
  std::string Rest();

 private:
  PSInput() = default;
  bool Refill();
  void NoteNewline() noexcept;

  std::string _path;  // as messages show it
  std::FILE* _file = nullptr;
  bool _regular = true;
  std::uint64_t _size = 0;
  std::uint64_t _limit = kStreamLimit;
  const std::string* _text = nullptr;
  std::vector<char> _buffer;
  const char* _start = nullptr;  // the block in hand
  const char* _next = nullptr;
  const char* _end = nullptr;
  std::uint64_t _base = 0;  // the offset of _start
  // The offsets of the last newlines read, for Position.
  std::uint64_t _lines = 0;
  std::array<std::uint64_t, 4> _newlines{};
};
