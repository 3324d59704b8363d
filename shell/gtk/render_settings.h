#pragma once

#include <webkit2/webkit2.h>

namespace quorvin::shell::gtk {

// How the web views draw, chosen by measurement (the figures are in the source). Call it on the
// settings of every web view before the view is created with them.
void applyRenderSettings(WebKitSettings* settings);

}  // namespace quorvin::shell::gtk
