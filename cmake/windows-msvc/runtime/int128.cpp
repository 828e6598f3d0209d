// The 128-bit division helpers that the compiler calls for __int128 (libc++'s
// filesystem clock conversions use them). The platform's runtime has none; these are
// plain shift-and-subtract divisions, which is all those few callers need.
namespace {
unsigned __int128 DivideUnsigned(unsigned __int128 dividend, unsigned __int128 divisor,
                                 unsigned __int128* remainder) {
  if (divisor == 0) __builtin_trap();
  unsigned __int128 quotient = 0;
  unsigned __int128 rest = 0;
  for (int bit = 127; bit >= 0; --bit) {
    rest = (rest << 1) | ((dividend >> bit) & 1);
    if (rest >= divisor) {
      rest -= divisor;
      quotient |= static_cast<unsigned __int128>(1) << bit;
    }
  }
  if (remainder) *remainder = rest;
  return quotient;
}

unsigned __int128 Magnitude(__int128 value) {
  return value < 0 ? ~static_cast<unsigned __int128>(value) + 1
                   : static_cast<unsigned __int128>(value);
}

__int128 Signed(unsigned __int128 magnitude, bool negative) {
  return static_cast<__int128>(negative ? ~magnitude + 1 : magnitude);
}
}  // namespace

extern "C" {
unsigned __int128 __udivti3(unsigned __int128 a, unsigned __int128 b) {
  return DivideUnsigned(a, b, nullptr);
}
unsigned __int128 __umodti3(unsigned __int128 a, unsigned __int128 b) {
  unsigned __int128 rest;
  DivideUnsigned(a, b, &rest);
  return rest;
}
// Truncating division: the quotient's sign is the product of the signs, the
// remainder's that of the dividend.
__int128 __divti3(__int128 a, __int128 b) {
  return Signed(DivideUnsigned(Magnitude(a), Magnitude(b), nullptr), (a < 0) != (b < 0));
}
__int128 __modti3(__int128 a, __int128 b) {
  unsigned __int128 rest;
  DivideUnsigned(Magnitude(a), Magnitude(b), &rest);
  return Signed(rest, a < 0);
}
}
