#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorvin::shell {

// The asset key for the path of a request to the shell's scheme: one trailing "/" removed,
// percent-escapes decoded, an empty path taken as "index.html", then "/" followed by the
// path's non-empty components ("/" or "\" separate them) joined with "/". A path that names no
// component ("//", "%2F") is the root as well: "/index.html".
std::string formAssetKey(std::string_view requestPath);

// The keys the shell tries, in order, for a key that the assets may lack; the last is the page.
std::array<std::string, 4> assetKeyCandidates(const std::string& key);

// The MIME type the shell serves an asset with, from its key's extension.
std::string_view contentTypeFor(std::string_view key);

}  // namespace quorvin::shell
