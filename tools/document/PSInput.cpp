#include "PSInput.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "PSText.h"
#include "ProductStructure.h"

#if defined(_WIN32)
#define VELTRANE_FSTAT _fstat64
#define VELTRANE_FILENO _fileno
#define VELTRANE_FTELL _ftelli64
#define VELTRANE_FSEEK _fseeki64
using VeltraneStat = struct _stat64;
#else
#define VELTRANE_FSTAT fstat
#define VELTRANE_FILENO fileno
#define VELTRANE_FTELL ftello
#define VELTRANE_FSEEK fseeko
using VeltraneStat = struct stat;
#endif

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 16;

// Follows JSON text block by block only as far as it takes to tell the keys of the
// top-level object: strings (with their escapes), the nesting of objects and arrays, and
// where a key may come. Malformed text is the reader's to refuse; here it only ends the
// search with no finding, or with one that the reader then does not confirm.
class TopLevelKeys {
 public:
  explicit TopLevelKeys(const std::string& name) : _name(name) {}

  // Whether the bytes of [from, to) hold the key (or one written with escapes).
  bool Found(const char* from, const char* to) {
    for (const char* c = from; c != to; ++c) {
      if (_inString) {
        if (_escaped) {
          _escaped = false;
        } else if (*c == '\\') {
          _escaped = true;
          _keyEscaped = _keyEscaped || _isKey;
        } else if (*c == '"') {
          _inString = false;
          if (_isKey && (_keyEscaped || _key == _name)) return true;
          if (_isKey) _expectKey = false;
        } else if (_isKey && _key.size() <= _name.size()) {
          _key.push_back(*c);
        }
        continue;
      }
      switch (*c) {
        case '"':
          _inString = true;
          _isKey = _depth == 1 && _expectKey;
          _keyEscaped = false;
          _key.clear();
          break;
        case '{':
        case '[':
          if (++_depth == 1) _expectKey = *c == '{';
          break;
        case '}':
        case ']':
          --_depth;
          break;
        case ',':
          if (_depth == 1) _expectKey = true;
          break;
        default:
          break;
      }
    }
    return false;
  }

 private:
  const std::string& _name;
  long _depth = 0;
  bool _inString = false, _escaped = false;
  bool _expectKey = false;  // at the top level, after '{' or ','
  bool _isKey = false, _keyEscaped = false;
  std::string _key;  // its first bytes, one more than the name's length at most
};

}  // namespace

PSInput PSInput::OpenFile(const std::string& path, std::uint64_t streamLimit) {
  // Messages name the path as an excerpt: it may be as long as the system allows.
  const std::string shown = PSText::Path(path);
  std::error_code ec;
  // Some systems open a directory for reading; none reads it.
  if (std::filesystem::is_directory(std::filesystem::u8path(path), ec))
    throw ProductStructureError(shown + ": cannot read: it is a directory");
  PSInput input;
  input._path = shown;
  input._limit = streamLimit;
  input._file = std::fopen(path.c_str(), "rb");
  if (!input._file) throw ProductStructureError(shown + ": cannot read: " + std::strerror(errno));
  VeltraneStat info{};
  if (VELTRANE_FSTAT(VELTRANE_FILENO(input._file), &info) == 0) {
    input._regular = (info.st_mode & S_IFMT) == S_IFREG;
    if ((info.st_mode & S_IFMT) == S_IFDIR)
      throw ProductStructureError(shown + ": cannot read: it is a directory");
    if (input._regular) input._size = static_cast<std::uint64_t>(info.st_size);
  }
  input._buffer.resize(kBlock);
  input._start = input._next = input._end = input._buffer.data();
  return input;
}

PSInput PSInput::OfText(const std::string& text) {
  PSInput input;
  input._text = &text;
  input._size = text.size();
  input._start = input._next = text.data();
  input._end = text.data() + text.size();
  return input;
}

// Moving the vector hands over its storage, so the three window pointers stay valid; clearing
// other's _file keeps the file from being closed twice.
PSInput::PSInput(PSInput&& other) noexcept
    : _path(std::move(other._path)),
      _file(std::exchange(other._file, nullptr)),
      _regular(other._regular),
      _size(other._size),
      _limit(other._limit),
      _text(other._text),
      _buffer(std::move(other._buffer)),
      _start(other._start),
      _next(other._next),
      _end(other._end),
      _base(other._base),
      _lines(other._lines),
      _newlines(other._newlines) {}

PSInput::~PSInput() {
  if (_file) std::fclose(_file);
}

bool PSInput::Refill() {
  if (!_file) return false;
  // Must precede the reset of the pointers: after a full first block, _base goes from 0 to 65536.
  _base += static_cast<std::uint64_t>(_end - _start);
  const std::size_t got = std::fread(_buffer.data(), 1, _buffer.size(), _file);
  _start = _next = _buffer.data();
  _end = _buffer.data() + got;
  if (got == 0) {
    if (std::ferror(_file))
      throw ProductStructureError(_path + ": cannot read: " + std::strerror(errno));
    return false;
  }
  // Counts this block too; an input of exactly _limit bytes passes.
  if (!_regular && _base + got > _limit)
    throw ProductStructureError(_path +
                                ": cannot read: it is not a regular file, and veltrane "
                                "reads at most " +
                                std::to_string(_limit >> 20) + " MiB from a pipe or a device");
  return true;
}

std::string PSInput::Head(std::size_t n) {
  if (_file) {
    // Fill the first block up to n bytes: a pipe may hand them over in pieces.
    n = std::min(n, _buffer.size());
    std::size_t have = static_cast<std::size_t>(_end - _start);
    while (have < n) {
      const std::size_t got = std::fread(_buffer.data() + have, 1, n - have, _file);
      if (got == 0) break;
      have += got;
    }
    _end = _buffer.data() + have;
  }
  return std::string(_next, std::min(n, static_cast<std::size_t>(_end - _next)));
}

bool PSInput::MayHaveMember(const std::string& name) {
  TopLevelKeys keys(name);
  if (keys.Found(_next, _end)) return true;  // the text, or what Head read of the file
  if (!_file) return false;
  if (!_regular) return true;
  // The rest of the file, read in blocks of its own, then the file put back where the
  // reading stands.
  const auto at = VELTRANE_FTELL(_file);
  if (at < 0) return true;
  std::vector<char> block(kBlock);
  bool found = false;
  while (!found) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), _file);
    if (got == 0) {
      found = std::ferror(_file) != 0;  // unsure
      break;
    }
    found = keys.Found(block.data(), block.data() + got);
  }
  std::clearerr(_file);
  if (VELTRANE_FSEEK(_file, at, SEEK_SET) != 0)
    throw ProductStructureError(_path + ": cannot read: " + std::strerror(errno));
  return found;
}

// Advance calls this before moving _next, so Offset() is the newline's own offset. The fifth
// newline overwrites the first slot.
void PSInput::NoteNewline() noexcept {
  _newlines[_lines % _newlines.size()] = Offset();
  ++_lines;
}

std::pair<std::uint64_t, std::uint64_t> PSInput::Position(std::uint64_t offset) const noexcept {
  if (_text) {
    // The whole text is at hand.
    const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(offset), _text->size());
    std::uint64_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i)
      if ((*_text)[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    return {line, offset - lineStart + 1};
  }
  // The newlines at or after offset are among the last ones read.
  std::uint64_t after = 0, lineStart = 0;
  const std::uint64_t kept = std::min<std::uint64_t>(_lines, _newlines.size());
  for (std::uint64_t i = 0; i < kept; ++i) {
    const std::uint64_t at =
        _newlines[static_cast<std::size_t>((_lines - 1 - i) % _newlines.size())];
    if (at >= offset)
      ++after;
    else
      lineStart = std::max(lineStart, at + 1);
  }
  return {1 + _lines - after, offset - lineStart + 1};
}

std::string PSInput::Rest() {
  std::string rest;
  while (!AtEnd()) {
    rest.append(_next, _end);
    // Marks the block as used, so that AtEnd fetches the next one instead of the loop appending
    // this one again.
    _next = _end;
  }
  return rest;
}
