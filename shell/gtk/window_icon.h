#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <expected>

#include "shell/app_context.h"
#include "shell/error.h"
#include "shell/gobject_owner.h"

namespace quorvin::shell::gtk {

// A pixbuf that shows the image's own pixels, without a copy: the image must outlive it.
std::expected<GObjectOwner<GdkPixbuf>, Error> pixbufOver(const Image& image);

}  // namespace quorvin::shell::gtk
