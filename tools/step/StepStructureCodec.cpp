#include "StepStructureCodec.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

constexpr char kMagic[] = "VPS2";

// Each value is written as its type says, a struct member by member as it lists them
// (ProductStructure.h): a count before every list and map. A string is written once:
// its length (times two) and its bytes the first time, its number among the strings
// written (times two, plus one) after that. A document names the same product in every
// instance of it, so that written out each time the answer could be a thousand times
// the file it comes from; so it stays within a small multiple of it.
class Writer {
 public:
  void Put(const std::string& text) {
    const auto [known, added] = _strings.emplace(text, _strings.size());
    if (added) {
      Count(std::uint64_t{text.size()} * 2);
      _bytes += text;
    } else {
      Count(std::uint64_t{known->second} * 2 + 1);
    }
  }
  void Put(double value) { Raw(&value, sizeof value); }
  template <std::size_t N>
  void Put(const std::array<double, N>& numbers) {
    for (double v : numbers) Put(v);
  }
  void Put(const PSValue& value) {
    Count(static_cast<std::uint64_t>(value.kind));
    switch (value.kind) {
      case PSValue::Kind::Boolean:
        Count(value.boolean ? 1 : 0);
        break;
      case PSValue::Kind::Integer:
        Raw(&value.integer, sizeof value.integer);
        break;
      case PSValue::Kind::Real:
        Put(value.real);
        break;
      case PSValue::Kind::String:
        Put(value.text);
        break;
    }
  }
  void Put(const std::map<std::string, PSValue>& values) {
    Count(values.size());
    for (const auto& [name, value] : values) {
      Put(name);
      Put(value);
    }
  }
  template <class T>
  void Put(const std::vector<T>& list) {
    Count(list.size());
    for (const T& element : list) Put(element);
  }
  template <class T, std::enable_if_t<PSIsRecord<T>::value, int> = 0>
  void Put(const T& record) {
    T::Members([&](const auto& member) { Put(record.*member.field); });
  }
  std::string Take() { return std::move(_bytes); }

 private:
  void Count(std::uint64_t n) { Raw(&n, sizeof n); }
  void Raw(const void* data, std::size_t size) {
    _bytes.append(static_cast<const char*>(data), size);
  }
  std::string _bytes = kMagic;
  std::unordered_map<std::string, std::size_t> _strings;
};

class Reader {
 public:
  Reader(const std::string& bytes, const std::string& origin) : _bytes(bytes), _origin(origin) {
    if (_bytes.compare(0, sizeof kMagic - 1, kMagic) != 0) Broken();
    _at = sizeof kMagic - 1;
  }
  void Get(std::string& text) {
    const std::uint64_t count = Count();
    if (count % 2 == 1) {
      const std::uint64_t number = count / 2;
      if (number >= _strings.size()) Broken();
      text = _strings[static_cast<std::size_t>(number)];
      return;
    }
    const std::uint64_t size = count / 2;
    if (size > _bytes.size() - _at) Broken();
    text = _bytes.substr(_at, static_cast<std::size_t>(size));
    _at += static_cast<std::size_t>(size);
    _strings.push_back(text);
  }
  void Get(double& value) { Raw(&value, sizeof value); }
  template <std::size_t N>
  void Get(std::array<double, N>& numbers) {
    for (double& v : numbers) Get(v);
  }
  void Get(PSValue& value) {
    const std::uint64_t kind = Count();
    if (kind > static_cast<std::uint64_t>(PSValue::Kind::String)) Broken();
    value.kind = static_cast<PSValue::Kind>(kind);
    switch (value.kind) {
      case PSValue::Kind::Boolean:
        value.boolean = Count() != 0;
        break;
      case PSValue::Kind::Integer:
        Raw(&value.integer, sizeof value.integer);
        break;
      case PSValue::Kind::Real:
        Get(value.real);
        break;
      case PSValue::Kind::String:
        Get(value.text);
        break;
    }
  }
  void Get(std::map<std::string, PSValue>& values) {
    for (std::size_t n = Size(); n > 0; --n) {
      std::string name;
      Get(name);
      PSValue value;
      Get(value);
      values.emplace(std::move(name), std::move(value));
    }
  }
  // Grown as the elements are read, not to the count that the answer claims: a count far
  // beyond its bytes ends as garbled once they run out, having taken no more memory than
  // the elements that they held.
  template <class T>
  void Get(std::vector<T>& list) {
    for (std::size_t n = Size(); n > 0; --n) {
      list.emplace_back();
      Get(list.back());
    }
  }
  template <class T, std::enable_if_t<PSIsRecord<T>::value, int> = 0>
  void Get(T& record) {
    T::Members([&](const auto& member) { Get(record.*member.field); });
  }
  void End() const {
    if (_at != _bytes.size()) Broken();
  }

 private:
  [[noreturn]] void Broken() const {
    throw ProductStructureError::At(_origin, "the STEP reader's answer is cut short or garbled");
  }
  std::uint64_t Count() {
    std::uint64_t n = 0;
    Raw(&n, sizeof n);
    return n;
  }
  // A count of things that each take at least one byte: never more than the bytes left.
  std::size_t Size() {
    const std::uint64_t n = Count();
    if (n > _bytes.size() - _at) Broken();
    return static_cast<std::size_t>(n);
  }
  void Raw(void* data, std::size_t size) {
    if (size > _bytes.size() - _at) Broken();
    std::memcpy(data, _bytes.data() + _at, size);
    _at += size;
  }
  const std::string& _bytes;
  const std::string& _origin;
  std::size_t _at = 0;
  std::vector<std::string> _strings;  // in the order first written
};

}  // namespace

std::string StepStructureCodec::Encode(const ProductStructure& structure) {
  Writer out;
  out.Put(structure);
  return out.Take();
}

ProductStructure StepStructureCodec::Decode(const std::string& bytes, const std::string& origin) {
  Reader in(bytes, origin);
  ProductStructure structure;
  in.Get(structure);
  in.End();
  return structure;
}
