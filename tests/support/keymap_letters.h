#pragma once

#include <gdk/gdk.h>

#include <string_view>

namespace quorvin::tests {

// Gives every letter of `text` that the X server's keymap lacks (an accent on a US keymap) a spare
// key of its own, for good. xdotool would otherwise bind such a letter to a spare key only for the
// moment of the key press, and on a busy machine the key can reach the window after the binding is
// undone, as another letter or none.
void addMissingLettersToKeymap(GdkDisplay* display, std::string_view text);

}  // namespace quorvin::tests
