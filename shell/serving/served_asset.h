#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/asset_provider.h"
#include "shell/configuration/security_settings.h"

namespace quorvin::shell {

// One answer to a request to the shell's scheme.
struct ServedAsset {
  unsigned status;
  std::string contentType;
  std::vector<std::byte> body;
  // Sent in this order; Content-Type comes first.
  std::vector<std::pair<std::string, std::string>> headers;
};

// The answer for a request to the shell's scheme at `host` and `path`, always from `assets`, never
// from disk. The first of the key's candidates that the assets hold is served with 200, its
// content type, the configured extra headers and, for an HTML page, the configured policy. A
// request no asset can answer, or one for another host than "localhost", gets a 404 in plain text.
ServedAsset serveAsset(const AssetProvider& assets, const SecuritySettings& security, std::string_view host,
                       std::string_view path);

}  // namespace quorvin::shell
