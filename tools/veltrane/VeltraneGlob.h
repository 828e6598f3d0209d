// VeltraneGlob: shell-style patterns for `veltrane find`: '*' matches any run of
// characters, '?' one character, "[abc]", "[a-z]" one of a set ("[!a-z]" or "[^a-z]" one
// outside it), and '\' takes the next character as it is. Characters are UTF-8
// sequences; case counts. Stateless; thread-safe.
#pragma once

#include <string>

class VeltraneGlob {
 public:
  // Whether pattern matches the whole of text. Time grows with the product of their
  // lengths at worst, never exponentially.
  static bool Match(const std::string& pattern, const std::string& text);
};
