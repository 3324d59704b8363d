#pragma once

#include <webkit2/webkit2.h>

#include "shell/access/access_authority.h"
#include "shell/access/command_source.h"

namespace quorvin::shell::gtk {

// The name of the script message handler that carries commands from the page to the host.
inline constexpr char commandChannelName[] = "quorvinCommand";

// Lets the page in `view` send commands to the host: injects, at document start into the top
// frame, a bridge that defines `window.quorvin.invoke(command, payload)`, which returns a promise,
// and answers every message on the channel with the gate's decision for `source` and the page's
// origin (local only while the view shows a page under quorvin://localhost/). The view must use a
// content manager of its own, and `authority` must outlive the view.
void installCommandChannel(WebKitWebView* view, const AccessAuthority& authority, CommandSource source);

}  // namespace quorvin::shell::gtk
