#pragma once

#include <gtk/gtk.h>

#include "shell/configuration/window_settings.h"

namespace quorvin::shell::gtk {

// Sizes, size limits and place of a window from its settings. GTK measures in logical pixels,
// as the settings do, so a size needs no scaling. `content` is the widget that fills the window.
void applyGeometry(GtkWindow* window, GtkWidget* content, const WindowSettings& settings);

}  // namespace quorvin::shell::gtk
