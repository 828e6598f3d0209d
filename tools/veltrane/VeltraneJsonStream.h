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

 private:
  std::ostream& _out;
  bool _empty = true;
};
