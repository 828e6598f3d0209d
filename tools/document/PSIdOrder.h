// PSIdOrder: the order in which ids are listed for people: natural order, in which runs
// of digits compare as the numbers they spell ("part.2" before "part.10", "0:1:1:1:1"
// before "0:1:1:10:1") and everything else byte by byte. Ids that spell the same
// numbers with different leading zeros ("a7", "a007") still differ: they fall back to
// byte order, so the order is total and a sort by it is the same on every run.
// Stateless; thread-safe.
#pragma once

#include <string>

class PSIdOrder {
 public:
  // Whether a comes before b. A strict weak ordering (in fact total), for std::sort and
  // ordered containers.
  static bool Less(const std::string& a, const std::string& b) noexcept;

  // Less, as a comparison object: std::sort(ids.begin(), ids.end(), PSIdOrder()).
  bool operator()(const std::string& a, const std::string& b) const noexcept { return Less(a, b); }
};
