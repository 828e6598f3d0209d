// VeltraneJsonStream: a JSON answer whose last member is a list written item by item,
// so that an answer of millions of items costs the memory of one: the text is the same
// as the whole answer dumped with two-space indentation.
//
//   VeltraneJsonStream stream(out, {{"root", "trolley"}}, "occurrences");
//   stream.Add({{"path", ...}});
//   stream.Finish();
//
// Strings that are not UTF-8 are written with replacement characters. Not thread-safe.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "VeltraneFormat.h"

class VeltraneJsonStream {
 public:
  // Writes the opening and the head's members; the list, named key, follows them.
  VeltraneJsonStream(std::ostream& out, const VeltraneJson& head, const std::string& key);
  void Add(const VeltraneJson& item);
  // Closes the list and the answer. Without it the answer stays open.
  void Finish();

  // value dumped with two-space indentation as it stands at indent spaces.
  static std::string Dump(const VeltraneJson& value, std::size_t indent = 0);

  // What an answer takes, for a measure before it is written:
  // - Added: the bytes that Add(item) writes after the first item (the first, one less);
  static std::uint64_t Added(const VeltraneJson& item);
  // - Text: the bytes of text dumped as a JSON string ("" takes 2);
  static std::uint64_t Text(const std::string& text);
  // - Element: the bytes that text adds as one more string of an array member of an
  //   item (a step of its "path");
  static std::uint64_t Element(const std::string& text);
  // - Total: the whole answer, of head and key as the constructor takes them and of
  //   items that Add writes in added bytes (summed Added) in all.
  static std::uint64_t Total(const VeltraneJson& head, const std::string& key, std::uint64_t items,
                             std::uint64_t added);

 private:
  std::ostream& _out;
  bool _empty = true;
};
