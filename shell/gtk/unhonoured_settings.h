#pragma once

#include <string_view>
#include <vector>

#include "shell/configuration/window_settings.h"

namespace quorvin::shell::gtk {

// The settings of `window` that ask, by a value other than the shell's default, for something
// GTK 3 and WebKitGTK cannot do: title-bar styling, content protection, window effects and the
// like, and the settings of other platforms' web views.
std::vector<std::string_view> unhonouredSettings(const WindowSettings& window);

}  // namespace quorvin::shell::gtk
