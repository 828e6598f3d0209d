/*
 * Writes a mesh as a string of bytes and reads it back with checks. Encode and Decode go through
 * the same fields in the same order, so a change to one needs the same change in the other. Writer
 * puts a count before each text or array; Reader moves one position forward through the bytes and
 * compares each count with what is left before using it. Whatever does not fit ends in Broken,
 * which throws.
 */
#include "StepMeshCodec.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "PSError.h"

namespace {

constexpr char kMagic[] = "VMS1";

// The id, the kind, the failure's text, then for a mesh the vertices' count and
// positions and the triangles' count and indices.
class Writer {
 public:
  void Text(const std::string& text) {
    Count(text.size());
    _bytes += text;
  }
  void Byte(std::uint8_t value) { _bytes += static_cast<char>(value); }
  // The count written is of groups of per values: 12 floats with per 3 count as 4 vertices. The
  // values must make up whole groups, since the count is rounded down while every value is
  // written.
  template <class T>
  void Values(const std::vector<T>& values, std::size_t per) {
    Count(values.size() / per);
    if (!values.empty())
      _bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
  }
  std::string Take() { return std::move(_bytes); }

 private:
  void Count(std::uint64_t n) { _bytes.append(reinterpret_cast<const char*>(&n), sizeof n); }
  std::string _bytes = kMagic;
};

// Holds references only, so the bytes and the origin must outlive it. The position never passes
// the end, which keeps Left from wrapping round.
class Reader {
 public:
  Reader(const std::string& bytes, const std::string& origin) : _bytes(bytes), _origin(origin) {
    // Bytes shorter than the mark compare unequal too, so the position set below lies within them.
    if (_bytes.compare(0, sizeof kMagic - 1, kMagic) != 0) Broken();
    _at = sizeof kMagic - 1;
  }
  std::string Text() {
    const std::uint64_t size = Count();
    if (size > Left()) Broken();
    std::string text = _bytes.substr(_at, static_cast<std::size_t>(size));
    _at += static_cast<std::size_t>(size);
    return text;
  }
  std::uint8_t Byte() {
    if (Left() < 1) Broken();
    return static_cast<std::uint8_t>(_bytes[_at++]);
  }
  // per values of T a count: sized only once the bytes are known to hold them all.
  template <class T>
  std::vector<T> Values(std::size_t per) {
    const std::uint64_t count = Count();
    // Dividing what is left avoids a product that a huge count would overflow. With 30 bytes left,
    // triples of 4-byte floats allow a count of at most 2.
    if (count > Left() / (per * sizeof(T))) Broken();
    std::vector<T> values(static_cast<std::size_t>(count) * per);
    // An empty vector may have no storage to copy into.
    if (!values.empty()) std::memcpy(values.data(), _bytes.data() + _at, values.size() * sizeof(T));
    _at += values.size() * sizeof(T);
    return values;
  }
  void End() const {
    if (_at != _bytes.size()) Broken();
  }
  [[noreturn]] void Broken() const {
    throw ProductStructureError::At(_origin, "the STEP reader's answer is cut short or garbled");
  }

 private:
  std::size_t Left() const { return _bytes.size() - _at; }
  std::uint64_t Count() {
    std::uint64_t n = 0;
    if (Left() < sizeof n) Broken();
    // Copied rather than read in place, as a count after a text may lie at any alignment.
    std::memcpy(&n, _bytes.data() + _at, sizeof n);
    _at += sizeof n;
    return n;
  }
  const std::string& _bytes;
  const std::string& _origin;
  std::size_t _at = 0;
};

}  // namespace

std::string StepMeshCodec::Encode(const StepMesh& mesh) {
  Writer out;
  out.Text(mesh.representation);
  out.Byte(static_cast<std::uint8_t>(mesh.kind));
  out.Text(mesh.failure);
  if (mesh.kind == StepMesh::Kind::Meshed) {
    out.Values(mesh.positions, 3);
    out.Values(mesh.indices, 3);
  }
  return out.Take();
}

StepMesh StepMeshCodec::Decode(const std::string& bytes, const std::string& origin) {
  Reader in(bytes, origin);
  StepMesh mesh;
  mesh.representation = in.Text();
  const std::uint8_t kind = in.Byte();
  // Relies on Failed being the last kind; one added after it would be refused here.
  if (kind > static_cast<std::uint8_t>(StepMesh::Kind::Failed)) in.Broken();
  mesh.kind = static_cast<StepMesh::Kind>(kind);
  mesh.failure = in.Text();
  if (mesh.kind == StepMesh::Kind::Meshed) {
    mesh.positions = in.Values<float>(3);
    mesh.indices = in.Values<std::uint32_t>(3);
    if (mesh.indices.empty()) in.Broken();
    for (float v : mesh.positions)
      if (!std::isfinite(v)) in.Broken();
    const std::size_t vertices = mesh.positions.size() / 3;
    // With 4 vertices the indices 0 to 3 pass and 4 is refused.
    for (std::uint32_t i : mesh.indices)
      if (i >= vertices) in.Broken();
  }
  in.End();
  return mesh;
}
