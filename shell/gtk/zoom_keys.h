#pragma once

#include <webkit2/webkit2.h>

namespace quorvin::shell::gtk {

// The zoom shortcuts: Ctrl with plus, minus or 0, and Ctrl with the scroll wheel. The web view has
// none of its own, so only a window with zoom hot keys gets them; elsewhere the page receives
// these keys like any other.
void enableZoomHotKeys(WebKitWebView* view);

}  // namespace quorvin::shell::gtk
