#pragma once

#include <X11/X.h>

#include <random>

namespace quorvin::bench {

// Keys as someone typing words would press them: letters in English proportions, words of two to
// nine letters, a space after each. The same seed gives the same keys, so runs compare.
class PlausibleKeys {
 public:
  explicit PlausibleKeys(unsigned seed = 1) : generator_(seed) {}

  KeySym next();

 private:
  std::minstd_rand generator_;
  int lettersLeft_ = 0;
};

}  // namespace quorvin::bench
