#pragma once

#include <webkit2/webkit2.h>

namespace quorvin::shell::gtk {

// How the web views draw, chosen by measurement (bench/PERFORMANCE.md). Call it on the settings
// of every web view before the view is created with them.
void applyRenderSettings(WebKitSettings* settings);

}  // namespace quorvin::shell::gtk
