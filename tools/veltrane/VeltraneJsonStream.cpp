/*
 * Writes the opening and the head in the constructor, the items in Add and the closing brackets in
 * Finish, so the calls must come in that order.
 */
#include "VeltraneJsonStream.h"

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
  // _empty picks the separator, and lets Finish close an unused list as "[]".
  _out << (_empty ? "\n    " : ",\n    ") << Dump(item, 4);
  _empty = false;
}

void VeltraneJsonStream::Finish() { _out << (_empty ? "]\n}\n" : "\n  ]\n}\n"); }
