#pragma once

#include "bench/common/screen_capture.h"

#include <optional>

namespace quorvin::bench {

// What the tools recognise of Quorvin's page on the screen, by colour alone, so that the same
// probe works for every program that shows the page, wherever it places the page in its window.

// The page has been painted: the dark gradient fills most of the window, the heading's glyphs
// show their light cyan-to-pink gradient and the language buttons' white labels are there.
bool showsPaintedPage(const ScreenImage& window);

// The focused text box (its 2 px cyan border): the part inside the border and clear of the
// rounded corners, in the image's coordinates.
std::optional<Rect> findFocusedTextBox(const ScreenImage& window);

// How two photographs of the same area differ: the changed pixels and the width of the box
// around them. A blinking caret changes a column one or two pixels wide; a glyph, more.
struct ImageChange {
  int changedPixels = 0;
  int boundingWidth = 0;
};
ImageChange compareImages(const ScreenImage& before, const ScreenImage& after);
// A caret blinking on or off changes one narrow column; a glyph, a moved caret or a cleared box, more.
inline bool isVisibleChange(const ImageChange& change) {
  return change.changedPixels >= 6 && change.boundingWidth >= 4;
}

}  // namespace quorvin::bench
