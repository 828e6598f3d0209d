#include "VeltraneJsonStream.h"

#include <limits>
#include <sstream>

namespace {

// What separates an item from the one before it.
const char kBetween[] = ",\n    ";
const char kFirst[] = "\n    ";
// What closes a list that is not empty, and the answer.
const char kClosing[] = "\n  ]\n}\n";

}  // namespace

std::string VeltraneJsonStream::Dump(const VeltraneJson& value, std::size_t indent) {
  const std::string text = value.dump(2, ' ', false, VeltraneJson::error_handler_t::replace);
  if (indent == 0) return text;
  // Dumped strings hold no raw line breaks, so every one starts a line of the layout.
  std::string indented;
  indented.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    indented += c;
    if (c == '\n') indented.append(indent, ' ');
  }
  return indented;
}

VeltraneJsonStream::VeltraneJsonStream(std::ostream& out, const VeltraneJson& head,
                                       const std::string& key)
    : _out(out) {
  _out << "{\n";
  // Each head member ends with a comma because the list follows it; an empty head writes nothing
  // here.
  for (auto it = head.begin(); it != head.end(); ++it)
    _out << "  " << VeltraneJson(it.key()).dump() << ": " << Dump(it.value(), 2) << ",\n";
  _out << "  " << VeltraneJson(key).dump() << ": [";
}

void VeltraneJsonStream::Add(const VeltraneJson& item) {
  _out << (_empty ? kFirst : kBetween) << Dump(item, 4);
  _empty = false;
}

void VeltraneJsonStream::Finish() { _out << (_empty ? "]\n}\n" : kClosing); }

std::uint64_t VeltraneJsonStream::Added(const VeltraneJson& item) {
  return sizeof kBetween - 1 + Dump(item, 4).size();
}

std::uint64_t VeltraneJsonStream::Text(const std::string& text) {
  return VeltraneJson(text).dump(-1, ' ', false, VeltraneJson::error_handler_t::replace).size();
}

std::uint64_t VeltraneJsonStream::Element(const std::string& text) {
  // An item's members stand at 6 spaces, so the strings of an array member at 8.
  static const std::uint64_t kLine = Dump(VeltraneJson::array({"", ""}), 6).size() -
                                     Dump(VeltraneJson::array({""}), 6).size() - Text("");
  return kLine + Text(text);
}

std::uint64_t VeltraneJsonStream::Total(const VeltraneJson& head, const std::string& key,
                                        std::uint64_t items, std::uint64_t added) {
  std::ostringstream framing;
  {
    VeltraneJsonStream stream(framing, head, key);
    if (items == 0) stream.Finish();
  }
  std::uint64_t total = framing.str().size();
  if (items == 0) return total;
  // The first item has no comma before it.
  const std::uint64_t closing = sizeof kClosing - 1 - (sizeof kBetween - sizeof kFirst);
  return added > std::numeric_limits<std::uint64_t>::max() - total - closing
             ? std::numeric_limits<std::uint64_t>::max()
             : total + added + closing;
}
