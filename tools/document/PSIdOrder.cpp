#include "PSIdOrder.h"

namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Compares the runs of digits that start at a[i] and b[j] as numbers of any length,
// moving i and j past them: negative, zero or positive.
int CompareNumbers(const std::string& a, std::size_t& i, const std::string& b,
                   std::size_t& j) noexcept {
  while (i < a.size() && a[i] == '0') ++i;
  while (j < b.size() && b[j] == '0') ++j;
  const std::size_t aStart = i, bStart = j;
  while (i < a.size() && IsDigit(a[i])) ++i;
  while (j < b.size() && IsDigit(b[j])) ++j;
  // Without leading zeros, the longer run is the larger number.
  if (i - aStart != j - bStart) return i - aStart < j - bStart ? -1 : 1;
  return a.compare(aStart, i - aStart, b, bStart, j - bStart);
}

}  // namespace

bool PSIdOrder::Less(const std::string& a, const std::string& b) noexcept {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const int order = CompareNumbers(a, i, b, j);
      if (order != 0) return order < 0;
      continue;
    }
    // A run of digits against another character: the digit decides by its byte, as all
    // digits lie on the same side of any other byte.
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // One is the other's beginning: the shorter comes first.
  if (i < a.size() || j < b.size()) return i == a.size();
  // The same in natural order: the bytes decide (leading zeros).
  return a < b;
}
