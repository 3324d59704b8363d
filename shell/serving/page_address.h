#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/configuration/build_settings.h"
#include "shell/configuration/window_settings.h"

namespace quorvin::shell {

// The scheme, host and port that a URI shares with every other URI of its origin.
struct Origin {
  std::string scheme;
  std::string host;
  int port;

  friend bool operator==(const Origin&, const Origin&) = default;
};

// The origin of `uri`, with scheme and host in lower case and the scheme's default port filled
// in; one that is not an absolute URI with a host has none.
std::optional<Origin> originOf(std::string_view uri);

// The address a window's web view loads first. A path inside the application's assets is
// served over the shell's scheme, or from the page-files address when the pages come from one;
// an outside address is loaded as it stands.
std::string firstPageAddress(const WindowSettings& window, const BuildSettings& build);

// The origins a window's frames may show: the shell's own, the page-files address's when the
// pages come from one, and the origin of the window's outside page, if it has one.
std::vector<Origin> allowedOrigins(const WindowSettings& window, const BuildSettings& build);

}  // namespace quorvin::shell
