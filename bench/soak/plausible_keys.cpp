#include "bench/soak/plausible_keys.h"

#include <X11/keysym.h>

#include <array>

namespace quorvin::bench {
namespace {

// Letter frequencies of English text, per mille, a to z.
constexpr std::array<int, 26> letterWeights{82, 15, 28, 43, 127, 22, 20, 61, 70, 2,  8, 40, 24,
                                            67, 75, 19, 1,  60,  63, 91, 28, 10, 24, 2, 20, 1};

}  // namespace

KeySym PlausibleKeys::next() {
  if (lettersLeft_ == 0) {
    lettersLeft_ = std::uniform_int_distribution<int>(2, 9)(generator_);
    return XK_space;
  }
  --lettersLeft_;
  std::discrete_distribution<int> letter(letterWeights.begin(), letterWeights.end());
  return XK_a + letter(generator_);
}

}  // namespace quorvin::bench
