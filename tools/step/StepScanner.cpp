#include "StepScanner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ProductStructure.h"
#include "StepEntityIndex.h"
#include "StepFrame.h"
#include "StepNumberMap.h"
#include "StepRecords.h"
#include "StepSchema.h"

namespace {

using Value = StepRecords::Value;
using Kind = Value::Kind;
using Category = StepSchema::Category;

constexpr std::size_t kLongest = StepFrame::kLongestToken;
// The deepest nesting of parameters that an instance read here may have: the structure
// reads none deeper than three.
constexpr std::size_t kDeepest = 64;
// How often the scan reports, checks its limits and lets go of what it passed.
constexpr std::size_t kStep = std::size_t(1) << 20;
// The part of the file behind the scan that stays mapped: instances are read in place.
constexpr std::size_t kKeptBehind = std::size_t(4) << 20;
// The parts of the file whose instances a later reading can find again, by their numbers.
constexpr unsigned kChunkBits = 18;  // 256 KB

constexpr char kEndIso[] = "END-ISO-10303-21";

// The classes of the bytes, one table lookup each: the scan asks of every byte.
enum : std::uint8_t { kBlank = 1, kDigit = 2, kLetter = 4, kEndsRun = 8, kFrame = 16 };
struct Classes {
  std::uint8_t of[256] = {};
  constexpr Classes() {
    for (const char c : {' ', '\n', '\r', '\t', '\f', '\v'})
      of[static_cast<unsigned char>(c)] |= kBlank | kEndsRun;
    for (int c = '0'; c <= '9'; ++c) of[c] |= kDigit;
    for (int c = 'A'; c <= 'Z'; ++c) of[c] |= kLetter;
    for (int c = 'a'; c <= 'z'; ++c) of[c] |= kLetter;
    of[static_cast<unsigned char>('_')] |= kLetter;
    // What ends a run (a keyword, a number, a reference, an enumeration) for its bound.
    for (const char c : {'(', ')', ',', ';', '=', '\'', '"', '/'})
      of[static_cast<unsigned char>(c)] |= kEndsRun;
    // What a skipped instance's frame is made of.
    for (const char c : {'(', ')', '\'', '"', '/', ';'})
      of[static_cast<unsigned char>(c)] |= kFrame;
  }
};
constexpr Classes kClasses;
std::uint8_t ClassOf(char c) { return kClasses.of[static_cast<unsigned char>(c)]; }
bool IsBlank(char c) { return (ClassOf(c) & kBlank) != 0; }
bool IsDigit(char c) { return (ClassOf(c) & kDigit) != 0; }
bool IsLetter(char c) { return (ClassOf(c) & kLetter) != 0; }
bool IsNameChar(char c) { return (ClassOf(c) & (kLetter | kDigit)) != 0; }
bool EndsRun(char c) { return (ClassOf(c) & kEndsRun) != 0; }

#if defined(__SSE2__)
// Of the sixteen bytes at p, those of a skipped instance's frame: ( ) ' " / ;
unsigned FrameBytes(const char* p) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i any = _mm_or_si128(
      _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('(')),
                                _mm_cmpeq_epi8(x, _mm_set1_epi8(')'))),
                   _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('\'')),
                                _mm_cmpeq_epi8(x, _mm_set1_epi8('"')))),
      _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('/')), _mm_cmpeq_epi8(x, _mm_set1_epi8(';'))));
  return static_cast<unsigned>(_mm_movemask_epi8(any));
}

// Of the sixteen bytes at p, the # of references that may have ten digits or more (a
// digit ten bytes on): those whose number may be at or above 2^31. p + 26 must be in the
// text.
unsigned LongReferences(const char* p) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i later = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 10));
  const __m128i offset = _mm_sub_epi8(later, _mm_set1_epi8('0'));
  const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('#')), digit)));
}
#endif

// The first byte of a skipped instance's frame at or after p, or end.
const char* FindFrameByte(const char* p, const char* end) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    const unsigned mask = FrameBytes(p);
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  while (p < end && (ClassOf(*p) & kFrame) == 0) ++p;
  return p;
}

constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Where the instances of a part of the file start, and the numbers they have.
struct Chunk {
  std::uint64_t first = std::numeric_limits<std::uint64_t>::max();
  std::uint32_t lowest = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t highest = 0;
};

class Scanning {
 public:
  Scanning(const StepFileBytes& bytes, const std::string& origin,
           const StepScanner::Options& options)
      : _bytes(bytes),
        _base(bytes.Data()),
        _end(bytes.Data() + bytes.Size()),
        _p(bytes.Data()),
        _origin(origin),
        _options(options),
        _started(std::chrono::steady_clock::now()) {}

  StepScanner::Result Run() {
    StepScanner::Result result;
    std::size_t after = 0;
    result.begin = StepFrame::Start(_bytes, _origin, after);
    _p = _base + after;
    _nextStep = kStep;
    _bytes.Prefetch(0, 2 * kStep);
    Header();
    Data();
    result.end = static_cast<std::size_t>(_p - _base);
    StepFrame::CheckAfterEnd(_bytes, result.end, _origin);
    if (_options.structure) {
      ReadAgain();
      result.facts = _records.TakeFacts(_index, _origin);
    }
    result.facts.notes = std::move(_notes);
    return result;
  }

 private:
  // --- Messages ----------------------------------------------------------------------

  std::uint64_t LineOf(const char* at) const {
    return 1 + static_cast<std::uint64_t>(std::count(_base, std::min(at, _end), '\n'));
  }
  [[noreturn]] void Refuse(const char* at, const std::string& what) const {
    throw ProductStructureError::At(_origin, "line " + std::to_string(LineOf(at)) + ": " + what);
  }
  [[noreturn]] void Syntax(const char* at, const std::string& what) const {
    if (at >= _end) Truncated();
    throw ProductStructureError::At(
        _origin, "syntax error: line " + std::to_string(LineOf(at)) + ": " + what);
  }
  [[noreturn]] void Truncated() const {
    throw ProductStructureError::At(_origin, StepFrame::Truncated());
  }
  [[noreturn]] void TooLong(const char* start) const {
    Refuse(start, "a string, comment or other token longer than " + std::to_string(kLongest) +
                      " bytes, which the STEP parser cannot read");
  }
  // What stands at p, for a message: a word, or one character.
  std::string Shown(const char* p) const {
    if (p >= _end) return "the end of the file";
    const char* q = p;
    if (*q == '#') ++q;
    while (q < _end && q - p < 32 && (IsNameChar(*q) || *q == '-')) ++q;
    if (q > p) return "\"" + std::string(p, q) + "\"";
    if (static_cast<unsigned char>(*p) < 0x20 || static_cast<unsigned char>(*p) >= 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      const unsigned char c = static_cast<unsigned char>(*p);
      return std::string("the byte 0x") + kHex[c >> 4] + kHex[c & 15];
    }
    return "\"" + std::string(1, *p) + "\"";
  }

  // --- Limits and progress -----------------------------------------------------------

  // Every kStep bytes: the progress, the limits, and the part of the file passed let go.
  void Stepped() {
    const std::size_t at = static_cast<std::size_t>(_p - _base);
    if (at < _nextStep) return;
    _nextStep = (at / kStep + 1) * kStep;
    if (_options.progress && _bytes.Size() > 0)
      _options.progress(static_cast<double>(at) / static_cast<double>(_bytes.Size()));
    CheckLimits();
    if (at > kKeptBehind) _bytes.Release(at - kKeptBehind);
    // The megabyte after the next, mapped in one go.
    _bytes.Prefetch(_nextStep, kStep);
  }
  void CheckLimits() const {
    if (_options.memoryBytes > 0 && HeldBytes() > _options.memoryBytes)
      throw ProductStructureError::At(_origin, _options.memoryMessage);
    if (_options.seconds > 0) {
      const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - _started;
      if (spent.count() > _options.seconds)
        throw ProductStructureError::At(_origin, _options.timeMessage);
    }
  }
  std::size_t HeldBytes() const {
    return _records.Bytes() + _index.Bytes() + _again.Bytes() + _located.Bytes() +
           _offsets.capacity() * sizeof(std::uint64_t) + _values.capacity() * sizeof(Value) +
           _pending.capacity() * sizeof(std::uint32_t) + _chunks.capacity() * sizeof(Chunk);
  }

  // --- Tokens ------------------------------------------------------------------------

  // Blanks and comments.
  void SkipBlanks() {
    // Most tokens follow one another without a blank.
    if (_p < _end && !IsBlank(*_p) && *_p != '/') return;
    for (;;) {
      while (_p < _end && IsBlank(*_p)) ++_p;
      if (_end - _p < 2 || _p[0] != '/' || _p[1] != '*') return;
      const char* start = _p;
      const char* close = nullptr;
      for (const char* q = _p + 2; q + 1 < _end; ++q) {
        q = static_cast<const char*>(std::memchr(q, '*', static_cast<std::size_t>(_end - q - 1)));
        if (!q) break;
        if (q[1] == '/') {
          close = q;
          break;
        }
      }
      if (!close) Truncated();
      if (static_cast<std::size_t>(close + 2 - start) - 1 > kLongest) TooLong(start);
      _p = close + 2;
    }
  }
  void Expect(char c, const char* what) {
    SkipBlanks();
    if (_p >= _end) Truncated();
    if (*_p != c) Syntax(_p, "unexpected " + Shown(_p) + ", expecting " + what);
    ++_p;
  }
  // A keyword (a type's name): its length, 0 when there is none at _p.
  std::size_t Name() {
    const char* start = _p;
    if (_p < _end && *_p == '!') ++_p;  // a user-defined type
#if defined(__SSE2__)
    // Sixteen bytes at a time: letters, digits and '_'.
    while (_end - _p >= 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(_p));
      const __m128i letter = _mm_sub_epi8(_mm_or_si128(x, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
      const __m128i digit = _mm_sub_epi8(x, _mm_set1_epi8('0'));
      const __m128i name =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(25)), letter),
                                    _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit)),
                       _mm_cmpeq_epi8(x, _mm_set1_epi8('_')));
      const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(name)) & 0xFFFFu;
      if (other != 0) {
        _p += __builtin_ctz(other);
        break;
      }
      _p += 16;
    }
#endif
    while (_p < _end && IsNameChar(*_p)) ++_p;
    const std::size_t length = static_cast<std::size_t>(_p - start);
    if (length > kLongest) TooLong(start);
    if (length > 0 && !(IsLetter(*start) || *start == '!'))
      Syntax(start, "unexpected " + Shown(start));
    return length;
  }
  // A section keyword (HEADER, DATA, END-ISO-10303-21, ...), in any case of letters.
  bool Keyword(const char* keyword) {
    const std::size_t length = std::strlen(keyword);
    if (static_cast<std::size_t>(_end - _p) < length) return false;
    for (std::size_t i = 0; i < length; ++i)
      if (std::toupper(static_cast<unsigned char>(_p[i])) != keyword[i]) return false;
    if (_p + length < _end && (IsNameChar(_p[length]) || _p[length] == '-')) return false;
    _p += length;
    return true;
  }
  // An entity number after '#'.
  std::uint32_t EntityNumber() {
    const char* start = _p - 1;
    std::uint64_t value = 0;
    const char* digits = _p;
    while (_p < _end && IsDigit(*_p)) {
      if (value <= StepEntityIndex::kLargestNumber)
        value = value * 10 + static_cast<unsigned>(*_p - '0');
      ++_p;
    }
    if (_p == digits) Syntax(start, "\"#\" without an entity number");
    if (static_cast<std::size_t>(_p - start) > kLongest) TooLong(start);
    if (_p < _end && !EndsRun(*_p))
      Syntax(_p, "unexpected " + Shown(_p) + " after an entity number");
    if (value > StepEntityIndex::kLargestNumber) LargeEntityNumber(start);
    return static_cast<std::uint32_t>(value);
  }
  // A number: an integer or a real; numbers past 2^63 - 1 are refused.
  void Number(Value& value) {
    const char* start = _p;
    bool negative = false;
    if (*_p == '+' || *_p == '-') negative = *_p++ == '-';
    const char* digits = _p;
    std::uint64_t mantissa = 0;
    int significant = 0, exponent = 0;
    bool exact = true;
    while (_p < _end && IsDigit(*_p)) {
      if (significant < 19) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*_p - '0');
        if (mantissa != 0) ++significant;
      } else {
        ++exponent;
        exact = exact && *_p == '0';
      }
      ++_p;
    }
    if (_p == digits) Syntax(start, "unexpected " + Shown(start));
    const char* integerEnd = _p;
    bool real = false;
    if (_p < _end && *_p == '.') {
      real = true;
      ++_p;
      while (_p < _end && IsDigit(*_p)) {
        if (significant < 19) {
          mantissa = mantissa * 10 + static_cast<unsigned>(*_p - '0');
          if (mantissa != 0) ++significant;
          --exponent;
        } else {
          exact = exact && *_p == '0';
        }
        ++_p;
      }
    }
    if (_p < _end && (*_p == 'E' || *_p == 'e')) {
      real = true;
      ++_p;
      bool negativeExponent = false;
      if (_p < _end && (*_p == '+' || *_p == '-')) negativeExponent = *_p++ == '-';
      const char* exponentDigits = _p;
      long stated = 0;
      while (_p < _end && IsDigit(*_p)) {
        if (stated < 100000) stated = stated * 10 + (*_p - '0');
        ++_p;
      }
      if (_p == exponentDigits) Syntax(start, "a real without the digits of its exponent");
      exponent += static_cast<int>(negativeExponent ? -stated : stated);
    }
    if (static_cast<std::size_t>(_p - start) > kLongest) TooLong(start);
    if (_p < _end && !EndsRun(*_p)) Syntax(_p, "unexpected " + Shown(_p) + " in a number");
    if (!real) {
      std::uint64_t magnitude = 0;
      bool overflow = false;
      for (const char* d = digits; d < integerEnd; ++d) {
        const unsigned digit = static_cast<unsigned>(*d - '0');
        if (magnitude > (0x7FFFFFFFFFFFFFFFull - digit) / 10) overflow = true;
        if (!overflow) magnitude = magnitude * 10 + digit;
      }
      if (overflow) {
        const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(_p - start), 32);
        Refuse(start, "the integer " + std::string(start, shown) +
                          (shown < static_cast<std::size_t>(_p - start) ? "..." : "") +
                          " is out of range: integers must lie within -9223372036854775807 and "
                          "9223372036854775807 (2^63 - 1)");
      }
      value.kind = Kind::Integer;
      value.real = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
      return;
    }
    value.kind = Kind::Real;
    // Exactly as a correctly rounded conversion gives it: the mantissa and the power of
    // ten are both exact doubles, or the text is converted.
    if (exact && mantissa < (std::uint64_t(1) << 53) && exponent >= -22 && exponent <= 22) {
      double result = static_cast<double>(mantissa);
      result = exponent < 0 ? result / kPowers[-exponent] : result * kPowers[exponent];
      value.real = negative ? -result : result;
      return;
    }
    double result = 0;
    const std::from_chars_result converted = std::from_chars(digits, _p, result);
    if (converted.ec == std::errc::result_out_of_range)
      result = exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    value.real = negative ? -result : result;
  }
  // A string, from its opening quote: its text between the quotes, as written.
  void String(Value& value) {
    const char* start = _p++;
    for (;;) {
      // Most strings are short (many are empty): looked for in place before memchr.
      const char* quote = nullptr;
      for (const char* q = _p; q < _end && q < _p + 16 && !quote; ++q)
        if (*q == '\'') quote = q;
      if (!quote && _end - _p > 16)
        quote = static_cast<const char*>(
            std::memchr(_p + 16, '\'', static_cast<std::size_t>(_end - _p - 16)));
      if (!quote) Truncated();
      _p = quote + 1;
      if (_p < _end && *_p == '\'') {
        ++_p;
        continue;
      }
      break;
    }
    if (static_cast<std::size_t>(_p - start) > kLongest) TooLong(start);
    value.kind = Kind::String;
    value.text = start + 1;
    value.length = static_cast<std::uint32_t>(_p - start - 2);
  }
  void Binary(Value& value) {
    const char* start = _p++;
    const char* close =
        static_cast<const char*>(std::memchr(_p, '"', static_cast<std::size_t>(_end - _p)));
    if (!close) Truncated();
    _p = close + 1;
    if (static_cast<std::size_t>(_p - start) > kLongest) TooLong(start);
    value.kind = Kind::Binary;
    value.text = start + 1;
    value.length = static_cast<std::uint32_t>(_p - start - 2);
  }
  void Enumeration(Value& value) {
    const char* start = _p++;
    while (_p < _end && IsNameChar(*_p)) ++_p;
    if (_p >= _end) Truncated();
    if (*_p != '.' || _p == start + 1) Syntax(start, "a malformed enumeration");
    ++_p;
    if (static_cast<std::size_t>(_p - start) > kLongest) TooLong(start);
    value.kind = Kind::Enumeration;
    value.text = start + 1;
    value.length = static_cast<std::uint32_t>(_p - start - 2);
  }

  // --- Parameters --------------------------------------------------------------------

  // The parameters of an instance, from its '(' to after its ')', into _values: a list,
  // its elements after it.
  void Parameters() {
    struct Open {
      std::size_t list;
      bool typed;  // the list holds what a typed value holds: the typed value closes with it
    };
    Open stack[kDeepest + 1];
    std::size_t depth = 0;
    const auto openList = [&](bool typed) {
      if (depth == kDeepest)
        Refuse(_p, "parameters nested deeper than " + std::to_string(kDeepest) + " lists");
      Value list;
      list.kind = Kind::List;
      _values.push_back(list);
      stack[depth++] = {_values.size() - 1, typed};
      ++_p;
    };
    openList(false);
    bool afterValue = false, justOpened = true;
    while (depth > 0) {
      SkipBlanks();
      if (_p >= _end) Truncated();
      const char c = *_p;
      if (c == ')') {
        if (!afterValue && !justOpened) Syntax(_p, "a parameter is missing before \")\"");
        ++_p;
        Open closed = stack[--depth];
        _values[closed.list].size = static_cast<std::uint32_t>(_values.size() - closed.list);
        if (closed.typed) {
          // The typed value, just before its list, ends here too.
          _values[closed.list - 1].size = _values[closed.list].size + 1;
        }
        afterValue = true;
        justOpened = false;
        continue;
      }
      if (c == ',') {
        if (!afterValue) Syntax(_p, "a parameter is missing before \",\"");
        ++_p;
        afterValue = false;
        justOpened = false;
        continue;
      }
      if (afterValue) Syntax(_p, "unexpected " + Shown(_p) + ", expecting \",\" or \")\"");
      ++_values[stack[depth - 1].list].count;
      afterValue = true;
      justOpened = false;
      if (c == '(') {
        openList(false);
        afterValue = false;
        justOpened = true;
        continue;
      }
      // Made in place: a value built aside and copied in costs more than its reading.
      _values.emplace_back();
      Value& value = _values.back();
      if (c == '#') {
        ++_p;
        value.kind = Kind::Reference;
        value.number = EntityNumber();
      } else if (c == '\'') {
        String(value);
      } else if (c == '"') {
        Binary(value);
      } else if (c == '$' || c == '*') {
        value.kind = c == '$' ? Kind::Missing : Kind::Derived;
        ++_p;
        if (_p < _end && !EndsRun(*_p)) Syntax(_p, "unexpected " + Shown(_p));
      } else if (c == '.') {
        Enumeration(value);
      } else if (IsDigit(c) || c == '+' || c == '-') {
        Number(value);
      } else if (IsLetter(c) || c == '!') {
        // A typed value: its type's name, then what it holds in parentheses.
        value.kind = Kind::Typed;
        value.text = _p;
        value.length = static_cast<std::uint32_t>(Name());
        SkipBlanks();
        if (_p >= _end) Truncated();
        if (*_p != '(') Syntax(_p, "unexpected " + Shown(_p) + ", expecting \"(\"");
        openList(true);
        afterValue = false;
        justOpened = true;
        continue;
      } else {
        Syntax(_p, "unexpected " + Shown(_p) + " in the parameters");
      }
      if ((_values.size() & 0xFFFF) == 0) CheckLimits();
    }
  }

  // The parameters of an instance not kept, from after its '(' to after its ')': only
  // their frame is checked, and the bound of their tokens.
  void SkipParameters(std::uint32_t number) {
    std::size_t depth = 1;
    const char* last = _p;  // where the stretch since the last byte of the frame starts
    for (;;) {
      const char* at = nullptr;  // a string, a binary, a comment or a ';': read apart
#if defined(__SSE2__)
      // Sixteen bytes at a time, each byte of the frame in turn, and the references that
      // come before it.
      while (!at && _end - _p >= 26) {
        unsigned references = LongReferences(_p);
        for (unsigned mask = FrameBytes(_p); mask != 0; mask &= mask - 1) {
          const unsigned position = static_cast<unsigned>(__builtin_ctz(mask));
          for (; references != 0 && static_cast<unsigned>(__builtin_ctz(references)) < position;
               references &= references - 1)
            BoundReference(_p + __builtin_ctz(references));
          const char* byte = _p + position;
          if (static_cast<std::size_t>(byte - last) > kLongest) CheckRuns(last, byte);
          if (*byte == '(') {
            ++depth;
          } else if (*byte == ')') {
            if (--depth == 0) {
              _p = byte + 1;
              return;
            }
          } else {
            at = byte;
            break;
          }
          last = byte + 1;
        }
        if (at) break;
        for (; references != 0; references &= references - 1)
          BoundReference(_p + __builtin_ctz(references));
        _p += 16;
      }
#endif
      if (!at) {
        at = FindFrameByte(_p, _end);
        while (at < _end && *at == '#') {
          BoundReference(at);
          at = FindFrameByte(at + 1, _end);
        }
        if (static_cast<std::size_t>(at - last) > kLongest) CheckRuns(last, at);
        if (at >= _end) Truncated();
        if (*at == '(' || *at == ')') {
          _p = at + 1;
          last = _p;
          if (*at == '(') {
            ++depth;
          } else if (--depth == 0) {
            return;
          }
          continue;
        }
      }
      _p = at;
      switch (*_p) {
        case '\'': {
          Value ignored;
          String(ignored);
          break;
        }
        case '"': {
          Value ignored;
          Binary(ignored);
          break;
        }
        case '/':
          if (_end - _p < 2 || _p[1] != '*') Syntax(_p, "unexpected \"/\"");
          SkipBlanks();
          break;
        default:  // ';'
          Syntax(_p, "unexpected \";\" inside the parameters of #" + std::to_string(number));
      }
      last = _p;
    }
  }
  // A reference in a skipped instance: a number of ten digits or more may be at or above
  // 2^31, which no reader here takes.
  void BoundReference(const char* hash) const {
    const char* digit = hash + 1;
    const char* tenth = digit + 9;
    if (tenth >= _end || !IsDigit(*tenth)) return;
    std::uint64_t value = 0;
    for (const char* d = digit; d < _end && IsDigit(*d) && value <= StepEntityIndex::kLargestNumber;
         ++d)
      value = value * 10 + static_cast<unsigned>(*d - '0');
    if (value > StepEntityIndex::kLargestNumber) LargeEntityNumber(hash);
  }
  // Refuses the entity number at hash (its '#'), as Open CASCADE cannot take it: it
  // crashes at 2^31 and wraps at 2^32 onto other entities.
  [[noreturn]] void LargeEntityNumber(const char* hash) const {
    const char* digit = hash + 1;
    const char* end = digit;
    while (end < _end && IsDigit(*end) && end - digit < 24) ++end;
    Refuse(hash, "the entity number #" + std::string(digit, end) +
                     (end < _end && IsDigit(*end) ? "..." : "") +
                     " is too large: entity numbers must be below 2147483648 (2^31)");
  }
  // A stretch of text without strings, parentheses or comments longer than a token: each
  // run in it must be short enough.
  void CheckRuns(const char* from, const char* to) const {
    const char* run = nullptr;
    for (const char* q = from; q < to; ++q) {
      if (EndsRun(*q)) {
        run = nullptr;
      } else if (!run) {
        run = q;
      } else if (static_cast<std::size_t>(q - run) >= kLongest) {
        TooLong(run);
      }
    }
  }

  // --- Sections ----------------------------------------------------------------------

  void Header() {
    SkipBlanks();
    if (!Keyword("HEADER")) Syntax(_p, "unexpected " + Shown(_p) + ", expecting \"HEADER;\"");
    Expect(';', "\";\"");
    bool seen[3] = {false, false, false};
    std::vector<std::string> lacks;
    for (;;) {
      SkipBlanks();
      if (Keyword("ENDSEC")) break;
      const char* start = _p;
      const std::size_t length = Name();
      if (length == 0) Syntax(_p, "unexpected " + Shown(_p) + " in the header");
      SkipBlanks();
      if (_p >= _end) Truncated();
      if (*_p != '(') Syntax(_p, "unexpected " + Shown(_p) + ", expecting \"(\"");
      _values.clear();
      Parameters();
      Expect(';', "\";\"");
      HeaderEntity(std::string(start, length), seen, lacks);
    }
    Expect(';', "\";\"");
    static const char* const kNames[3] = {"FILE_DESCRIPTION", "FILE_NAME", "FILE_SCHEMA"};
    std::vector<std::string> missing;
    for (int i = 0; i < 3; ++i)
      if (!seen[i]) missing.push_back(kNames[i]);
    missing.insert(missing.end(), lacks.begin(), lacks.end());
    if (missing.empty()) return;
    std::string note = "the header lacks ";
    for (std::size_t i = 0; i < missing.size(); ++i)
      note += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
    _notes.push_back(note + "; the file is read without " + (missing.size() > 1 ? "them" : "it"));
  }

  // One entity of the header; of the standard three, what it lacks.
  void HeaderEntity(const std::string& name, bool* seen, std::vector<std::string>& lacks) {
    // Each parameter: s a string, l a list of strings.
    struct Standard {
      const char* name;
      const char* kinds;
      const char* const* attributes;
    };
    static const char* const kDescription[] = {"description", "implementation_level"};
    static const char* const kFile[] = {
        "name",         "time_stamp",           "author",
        "organization", "preprocessor_version", "originating_system",
        "authorization"};
    static const char* const kSchema[] = {"schema_identifiers"};
    static const Standard kStandard[3] = {{"FILE_DESCRIPTION", "ls", kDescription},
                                          {"FILE_NAME", "ssllsss", kFile},
                                          {"FILE_SCHEMA", "l", kSchema}};
    for (int i = 0; i < 3; ++i) {
      const Standard& standard = kStandard[i];
      if (name != standard.name || seen[i]) continue;
      seen[i] = true;
      const std::size_t wanted = std::strlen(standard.kinds);
      const Value& list = _values[0];
      if (list.count != wanted) {
        lacks.push_back(std::string("a ") + standard.name + " of " + std::to_string(wanted) +
                        " parameter" + (wanted > 1 ? "s" : "") + " (it has " +
                        std::to_string(list.count) + ")");
        return;
      }
      const Value* child = &list + 1;
      for (std::size_t k = 0; k < wanted; ++k, child += child->size) {
        bool fits =
            standard.kinds[k] == 's' ? child->kind == Kind::String : child->kind == Kind::List;
        if (fits && standard.kinds[k] == 'l') {
          const Value* element = child + 1;
          for (std::uint32_t e = 0; e < child->count && fits; ++e, element += element->size)
            fits = element->kind == Kind::String;
        }
        if (fits) continue;
        lacks.push_back(std::string("a ") + standard.name + " whose " + standard.attributes[k] +
                        " (parameter " + std::to_string(k + 1) + ") is " +
                        (standard.kinds[k] == 's' ? "a string" : "a list of strings"));
        return;
      }
    }
  }

  void Data() {
    for (;;) {
      SkipBlanks();
      if (Keyword(kEndIso)) {
        Expect(';', "\";\"");
        return;
      }
      if (!Keyword("DATA"))
        Syntax(_p, "unexpected " + Shown(_p) + ", expecting \"DATA;\" or \"" + kEndIso + ";\"");
      Expect(';', "\";\"");
      for (;;) {
        SkipBlanks();
        if (_p >= _end) Truncated();
        if (*_p == '#') {
          Instance(true);
          Stepped();
          continue;
        }
        if (Keyword("ENDSEC")) break;
        Syntax(_p, "unexpected " + Shown(_p) + ", expecting an entity instance or \"ENDSEC;\"");
      }
      Expect(';', "\";\"");
    }
  }

  // One instance, from its '#' to after its ';'. The first reading defines its number;
  // a later one reads it again only when it is wanted.
  void Instance(bool first) {
    const char* start = _p++;
    const std::uint32_t number = EntityNumber();
    Expect('=', "\"=\"");
    SkipBlanks();
    if (_p >= _end) Truncated();
    std::uint8_t code;
    const char* parameters = _p;
    const bool complex = *_p == '(';
    if (complex) {
      code = ComplexParts(number);
    } else {
      const char* name = _p;
      const std::size_t length = Name();
      if (length == 0)
        Syntax(_p,
               "unexpected " + Shown(_p) + ", expecting the type of #" + std::to_string(number));
      code = CodeOfName(name, length);
      SkipBlanks();
      if (_p >= _end) Truncated();
      if (*_p != '(') Syntax(_p, "unexpected " + Shown(_p) + ", expecting \"(\"");
      parameters = _p;
    }
    const Category category = StepSchema::CategoryOf(code);
    // A part of the file read again tells where its instances are, for the rounds after.
    if (_locating && StepSchema::ReadWhenUsed(category) && !_index.Kept(number)) {
      _located.Insert(number) = static_cast<std::uint32_t>(_offsets.size());
      _offsets.push_back(static_cast<std::uint64_t>(start - _base));
    }
    bool wanted = false;
    if (first) {
      if (!_index.Define(number, code, wanted))
        Refuse(start, "#" + std::to_string(number) +
                          " is defined a second time; a file defines each entity number once");
      Chunk& chunk = ChunkAt(static_cast<std::size_t>(start - _base));
      if (chunk.first == std::numeric_limits<std::uint64_t>::max())
        chunk.first = static_cast<std::uint64_t>(start - _base);
      chunk.lowest = std::min(chunk.lowest, number);
      chunk.highest = std::max(chunk.highest, number);
    }
    // In the first reading no instance is kept before its own.
    const bool keep =
        _options.structure &&
        (first ? StepSchema::AlwaysRead(category) || (StepSchema::ReadWhenUsed(category) && wanted)
               : _again.Find(number) && !_index.Kept(number));
    if (keep) {
      _p = parameters;
      _values.clear();
      if (code == StepSchema::kComplexRelationship || code == StepSchema::kComplexContext ||
          code == StepSchema::kComplexUnit)
        ComplexParameters();
      else
        Parameters();
      _records.Keep(code, number, static_cast<std::uint64_t>(start - _base), _values.data());
      _index.Keep(number);
      Follow(first);
    } else if (!complex) {
      ++_p;
      SkipParameters(number);
    }
    Expect(';', "\";\"");
  }

  // The parts of a complex instance, from its '(' to after its ')', skipped: the code of
  // what they make.
  std::uint8_t ComplexParts(std::uint32_t number) {
    const char* open = _p++;
    std::vector<std::uint8_t>& parts = _parts;
    parts.clear();
    for (;;) {
      SkipBlanks();
      if (_p >= _end) Truncated();
      if (*_p == ')') break;
      const char* name = _p;
      const std::size_t length = Name();
      if (length == 0) Syntax(_p, "unexpected " + Shown(_p) + " in a complex instance");
      parts.push_back(CodeOfName(name, length));
      SkipBlanks();
      if (_p >= _end) Truncated();
      if (*_p != '(') Syntax(_p, "unexpected " + Shown(_p) + ", expecting \"(\"");
      ++_p;
      SkipParameters(number);
    }
    if (parts.empty()) Syntax(open, "a complex instance without parts");
    ++_p;
    return StepSchema::ComplexCodeOf(parts.data(), parts.size());
  }

  // The parts of a complex instance, from its '(' to after its ')', into _values: a list
  // of typed values, one per part.
  void ComplexParameters() {
    Value parts;
    parts.kind = Kind::List;
    _values.push_back(parts);
    ++_p;
    for (;;) {
      SkipBlanks();
      if (_p >= _end || *_p == ')') break;
      Value part;
      part.kind = Kind::Typed;
      part.text = _p;
      part.length = static_cast<std::uint32_t>(Name());
      const std::size_t at = _values.size();
      _values.push_back(part);
      SkipBlanks();
      Parameters();
      _values[at].size = static_cast<std::uint32_t>(_values.size() - at);
      ++_values[0].count;
    }
    ++_p;
    _values[0].size = static_cast<std::uint32_t>(_values.size());
  }

  // The code of a type's name, through a small cache: a file uses few names, a million
  // times each.
  std::uint8_t CodeOfName(const char* name, std::size_t length) {
    if (length == 0 || length > sizeof(CachedName::text)) return StepSchema::CodeOf(name, length);
    const std::size_t slot = (length * 131u + static_cast<unsigned char>(name[0]) * 31u +
                              static_cast<unsigned char>(name[length - 1]) * 7u +
                              static_cast<unsigned char>(name[length / 2])) &
                             (kCachedNames - 1);
    CachedName& cached = _names[slot];
    if (cached.length == length && Same(cached.text, name, length)) return cached.code;
    cached.length = static_cast<std::uint8_t>(length);
    std::memcpy(cached.text, name, length);
    cached.code = StepSchema::CodeOf(name, length);
    return cached.code;
  }

  // Whether the cached name equals the length bytes at name, sixteen at a time where the
  // text has them.
  bool Same(const char* cached, const char* name, std::size_t length) const {
#if defined(__SSE2__)
    if (length <= 16 && _end - name >= 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cached));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name));
      const unsigned equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
      const unsigned wanted = (1u << length) - 1;
      return (equal & wanted) == wanted;
    }
#endif
    return std::memcmp(cached, name, length) == 0;
  }

  Chunk& ChunkAt(std::size_t offset) {
    const std::size_t index = offset >> kChunkBits;
    if (index >= _chunks.size()) _chunks.resize(index + 1);
    return _chunks[index];
  }

  // The numbers that the instance just kept refers to: those of instances to come are
  // wanted; those of instances passed, of a kind read where used, are read again later.
  void Follow(bool first) {
    for (std::uint32_t number : _records.Referenced()) {
      const std::uint8_t code = _index.CodeOf(number);
      if (code == StepSchema::kNone) {
        if (first) _index.Want(number);
      } else if (StepSchema::ReadWhenUsed(StepSchema::CategoryOf(code)) && !_index.Kept(number)) {
        _pending.push_back(number);
      }
    }
    _records.ClearReferenced();
  }

  // The instances that were passed before anything referred to them, read from the parts
  // of the file that hold them, until nothing more is wanted. Each part is read at most
  // once: reading it tells where its instances (of the kinds read where used) are, so
  // that those that later rounds want are read at once. Each instance is read at most
  // once more, so that this is linear in the file whatever its references.
  void ReadAgain() {
    const char* end = _p;
    std::vector<bool> located(_chunks.size(), false);
    while (!_pending.empty()) {
      std::vector<std::uint32_t> numbers;
      numbers.swap(_pending);
      std::sort(numbers.begin(), numbers.end());
      numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
      numbers.erase(std::remove_if(numbers.begin(), numbers.end(),
                                   [this](std::uint32_t n) { return _index.Kept(n); }),
                    numbers.end());
      if (numbers.empty()) break;
      _again = StepNumberMap();
      for (std::uint32_t number : numbers) _again.Insert(number);
      // Those whose place is known already.
      for (std::uint32_t number : numbers) {
        const std::uint32_t* at = _located.Find(number);
        if (!at || _index.Kept(number)) continue;
        _p = _base + _offsets[*at];
        Instance(false);
      }
      // The parts of the file that may hold the others, each read once.
      _locating = true;
      for (std::size_t c = 0; c < _chunks.size(); ++c) {
        const Chunk& chunk = _chunks[c];
        if (located[c] || chunk.first == std::numeric_limits<std::uint64_t>::max()) continue;
        const auto found = std::lower_bound(numbers.begin(), numbers.end(), chunk.lowest);
        if (found == numbers.end() || *found > chunk.highest) continue;
        located[c] = true;
        _p = _base + chunk.first;
        const char* chunkEnd = _base + std::min<std::size_t>((c + 1) << kChunkBits, _bytes.Size());
        while (_p < chunkEnd && _p < end) {
          SkipBlanks();
          if (_p >= chunkEnd || _p >= end) break;
          if (*_p == '#') {
            Instance(false);
          } else {
            // A section's keyword between instances: ENDSEC; or DATA;.
            while (_p < end && *_p != ';') ++_p;
            ++_p;
          }
        }
        CheckLimits();
      }
      _locating = false;
    }
    _p = end;
  }

  const StepFileBytes& _bytes;
  const char* _base;
  const char* _end;
  const char* _p;
  const std::string& _origin;
  const StepScanner::Options& _options;
  const std::chrono::steady_clock::time_point _started;
  std::size_t _nextStep = 0;

  StepEntityIndex _index;
  StepRecords _records;
  std::vector<Value> _values;  // of the instance being read
  std::vector<std::uint8_t> _parts;
  struct CachedName {
    std::uint8_t length = 0;
    std::uint8_t code = 0;
    char text[62] = {};  // sixteen bytes at least, as Same reads them
  };
  static constexpr std::size_t kCachedNames = 256;
  CachedName _names[kCachedNames];
  StepNumberMap _again;  // numbers read again, in this round
  // Where the instances of the parts of the file read again are: an index into _offsets.
  bool _locating = false;
  StepNumberMap _located;
  std::vector<std::uint64_t> _offsets;
  std::vector<std::uint32_t> _pending;
  std::vector<Chunk> _chunks;
  std::vector<std::string> _notes;
};

}  // namespace

StepScanner::Result StepScanner::Scan(const StepFileBytes& bytes, const std::string& origin,
                                      const Options& options) {
  return Scanning(bytes, origin, options).Run();
}

StepScanner::Result StepScanner::Scan(const StepFileBytes& bytes, const std::string& origin) {
  return Scan(bytes, origin, Options());
}

StepScanner::Result StepScanner::CheckText(const StepFileBytes& bytes, const std::string& origin) {
  Options options;
  options.structure = false;
  return Scan(bytes, origin, options);
}
