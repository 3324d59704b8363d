/*
 * Gives each non-ASCII letter of a text a keycode of its own on an X11 display.
 * addMissingLettersToKeymap looks up each such letter and, for any the keymap lacks, binds its
 * lowercase and uppercase keysyms to a keycode that spareKeycodes found empty. It fetches that
 * list only when it has no keycode left.
 */
#include "tests/support/keymap_letters.h"

#include <gdk/gdkx.h>
#include <glib.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quorvin::tests {
namespace {

// Keycodes that the keymap leaves without any key symbol.
std::vector<KeyCode> spareKeycodes(Display* display) {
  int first = 0, last = 0, perKeycode = 0;
  XDisplayKeycodes(display, &first, &last);
  // The result is a flat table with perKeycode symbols per keycode, row by row from `first`. With
  // first 8 and 4 columns, keycode 10 reads entries 8 to 11.
  KeySym* symbols = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perKeycode);
  std::vector<KeyCode> spare;
  for (int keycode = first; keycode <= last; ++keycode) {
    bool empty = true;
    for (int column = 0; column < perKeycode; ++column)
      empty = empty && symbols[(keycode - first) * perKeycode + column] == NoSymbol;
    if (empty) spare.push_back(static_cast<KeyCode>(keycode));
  }
  XFree(symbols);
  return spare;
}

}  // namespace

void addMissingLettersToKeymap(GdkDisplay* display, std::string_view text) {
  if (!GDK_IS_X11_DISPLAY(display)) return;
  Display* xlib = gdk_x11_display_get_xdisplay(display);
  std::vector<KeyCode> spare;
  for (const char* letter = text.data(); letter < text.data() + text.size(); letter = g_utf8_next_char(letter)) {
    const gunichar character = g_utf8_get_char(letter);
    // ASCII characters are left alone and never take a spare key.
    if (character < 0x80) continue;
    KeySym symbols[] = {gdk_unicode_to_keyval(g_unichar_tolower(character)),
                        gdk_unicode_to_keyval(g_unichar_toupper(character))};
    if (XKeysymToKeycode(xlib, symbols[0]) != 0) continue;
    if (spare.empty()) spare = spareKeycodes(xlib);
    if (spare.empty()) throw std::runtime_error("the X server's keymap has no spare key for " + std::string(letter, 1));
    // The lowercase symbol goes in the first column and the uppercase one in the second, so Shift
    // gives the capital. Only the lowercase symbol was looked up above.
    XChangeKeyboardMapping(xlib, spare.back(), 2, symbols, 1);
    spare.pop_back();
    // Waits until the server has handled the change, so a key press sent afterwards sees the new
    // binding.
    XSync(xlib, False);
  }
}

}  // namespace quorvin::tests
