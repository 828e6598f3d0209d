/*
 * Turns a ProductStructure into one byte string and back. Encode feeds a Writer, which appends a
 * four-byte tag and then the fields in a fixed order; Decode pulls them from a Reader, which moves
 * a position over the caller's bytes. Nothing in the bytes names a field, so both must visit the
 * same fields in the same order. The Reader checks what is left before it reads, and reports bad
 * input as ProductStructureError.
 */
#include "StepStructureCodec.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char kMagic[] = "VPS1";

class Writer {
 public:
  void Count(std::uint64_t n) { Raw(&n, sizeof n); }
  void Real(double value) { Raw(&value, sizeof value); }
  // The length goes first, so the text may hold any byte, zero included: "M3" takes 8 + 2 = 10
  // bytes.
  void Text(const std::string& text) {
    Count(text.size());
    _bytes += text;
  }
  void Object(const PSObject& object) {
    Text(object.id);
    Text(object.type);
    Text(object.name);
    Count(object.attributes.size());
    for (const auto& [name, value] : object.attributes) {
      Text(name);
      // The kind precedes the value because it tells Reader::Object which type to read next.
      Count(static_cast<std::uint64_t>(value.kind));
      switch (value.kind) {
        case PSValue::Kind::Boolean:
          Count(value.boolean ? 1 : 0);
          break;
        case PSValue::Kind::Integer:
          Raw(&value.integer, sizeof value.integer);
          break;
        case PSValue::Kind::Real:
          Real(value.real);
          break;
        case PSValue::Kind::String:
          Text(value.text);
          break;
      }
    }
  }
  std::string Take() { return std::move(_bytes); }

 private:
  void Raw(const void* data, std::size_t size) {
    _bytes.append(static_cast<const char*>(data), size);
  }
  // Starting from the tag puts it ahead of every field; the terminating zero of kMagic is not
  // copied.
  std::string _bytes = kMagic;
};

class Reader {
 public:
  // Keeps references only, so both strings must outlive the Reader. Input shorter than the tag
  // compares unequal and is refused as well.
  Reader(const std::string& bytes, const std::string& origin) : _bytes(bytes), _origin(origin) {
    if (_bytes.compare(0, sizeof kMagic - 1, kMagic) != 0) Broken();
    _at = sizeof kMagic - 1;
  }
  std::uint64_t Count() {
    std::uint64_t n = 0;
    Raw(&n, sizeof n);
    return n;
  }
  // A count of things that each take at least one byte: never more than the bytes left.
  std::size_t Size() {
    const std::uint64_t n = Count();
    // Refuses a garbled count before a caller resizes a vector or cuts a string by it. The
    // subtraction cannot wrap, since _at never passes the end.
    if (n > _bytes.size() - _at) Broken();
    return static_cast<std::size_t>(n);
  }
  double Real() {
    double value = 0;
    Raw(&value, sizeof value);
    return value;
  }
  std::string Text() {
    const std::size_t size = Size();
    std::string text = _bytes.substr(_at, size);
    _at += size;
    return text;
  }
  void Object(PSObject& object) {
    object.id = Text();
    object.type = Text();
    object.name = Text();
    for (std::size_t n = Size(); n > 0; --n) {
      const std::string name = Text();
      PSValue value;
      const std::uint64_t kind = Count();
      // Checked before the cast, so the switch meets no value above String. A kind added after
      // String would be refused here until this bound is raised.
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
          value.real = Real();
          break;
        case PSValue::Kind::String:
          value.text = Text();
          break;
      }
      // If a name came twice, emplace would keep the first value.
      object.attributes.emplace(name, std::move(value));
    }
  }
  // Bytes left over after the last field are an error too, just like missing ones.
  void End() const {
    if (_at != _bytes.size()) Broken();
  }

 private:
  [[noreturn]] void Broken() const {
    throw ProductStructureError(_origin + ": the STEP reader's answer is cut short or garbled");
  }
  // Copies instead of casting a pointer, because texts of any length leave the numbers after them
  // unaligned.
  void Raw(void* data, std::size_t size) {
    if (size > _bytes.size() - _at) Broken();
    std::memcpy(data, _bytes.data() + _at, size);
    _at += size;
  }
  const std::string& _bytes;
  const std::string& _origin;
  std::size_t _at = 0;
};

}  // namespace

std::string StepStructureCodec::Encode(const ProductStructure& structure) {
  Writer out;
  out.Text(structure.root);
  out.Text(structure.lengthUnit.name);
  out.Real(structure.lengthUnit.metres);
  out.Count(structure.references.size());
  for (const PSReference& reference : structure.references) out.Object(reference);
  out.Count(structure.instances.size());
  for (const PSInstance& instance : structure.instances) {
    out.Object(instance);
    out.Text(instance.father);
    out.Text(instance.reference);
    // No count is written for the placement: Decode loops over the same arrays of a new
    // PSInstance, so their lengths must match on both sides.
    for (double v : instance.placement.rotation) out.Real(v);
    for (double v : instance.placement.translation) out.Real(v);
  }
  out.Count(structure.repReferences.size());
  for (const PSRepReference& reference : structure.repReferences) out.Object(reference);
  out.Count(structure.repInstances.size());
  for (const PSRepInstance& instance : structure.repInstances) {
    out.Object(instance);
    out.Text(instance.father);
    out.Text(instance.reference);
  }
  out.Count(structure.leftOut.size());
  for (const std::string& line : structure.leftOut) out.Text(line);
  return out.Take();
}

ProductStructure StepStructureCodec::Decode(const std::string& bytes, const std::string& origin) {
  Reader in(bytes, origin);
  ProductStructure structure;
  structure.root = in.Text();
  structure.lengthUnit.name = in.Text();
  structure.lengthUnit.metres = in.Real();
  // The vector gets its full size first, then each element is filled in place.
  structure.references.resize(in.Size());
  for (PSReference& reference : structure.references) in.Object(reference);
  structure.instances.resize(in.Size());
  for (PSInstance& instance : structure.instances) {
    in.Object(instance);
    instance.father = in.Text();
    instance.reference = in.Text();
    for (double& v : instance.placement.rotation) v = in.Real();
    for (double& v : instance.placement.translation) v = in.Real();
  }
  structure.repReferences.resize(in.Size());
  for (PSRepReference& reference : structure.repReferences) in.Object(reference);
  structure.repInstances.resize(in.Size());
  for (PSRepInstance& instance : structure.repInstances) {
    in.Object(instance);
    instance.father = in.Text();
    instance.reference = in.Text();
  }
  structure.leftOut.resize(in.Size());
  for (std::string& line : structure.leftOut) line = in.Text();
  in.End();
  return structure;
}
