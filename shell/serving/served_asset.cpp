/*
 * Answers requests to the shell's scheme from the asset provider only. The host must be
 * "localhost" in any letter case. The path is turned into an asset key, and that key's candidates
 * are tried in order until the provider has one. A found asset gets its headers in a fixed order:
 * Content-Type, then the configured extra headers, then, for HTML alone, a Content-Security-Policy
 * that carries the page's hashes. Every other case gets the same plain-text 404.
 */
#include "shell/serving/served_asset.h"

#include <glib.h>

#include <algorithm>

#include "shell/serving/asset_key.h"
#include "shell/serving/content_security_policy.h"

namespace quorvin::shell {
namespace {

constexpr std::string_view appHost = "localhost";

bool isAppHost(std::string_view host) {
  // Only the request's letters are lowered, because appHost is already lower case. ranges::equal
  // also requires equal length, so "LocalHost" matches but "localhost.example" does not.
  return std::ranges::equal(host, appHost, [](char a, char b) { return g_ascii_tolower(a) == b; });
}

std::vector<std::byte> textBytes(std::string_view text) {
  const auto bytes = std::as_bytes(std::span(text));
  return {bytes.begin(), bytes.end()};
}

// The message repeats the host and path exactly as they arrived, with nothing normalised.
ServedAsset notFound(std::string_view host, std::string_view path) {
  std::string message = "Nothing is served at ";
  message.append(host).append(path).append("\n");
  return ServedAsset{
      .status = 404,
      .contentType = "text/plain; charset=utf-8",
      .body = textBytes(message),
      .headers = {{"Content-Type", "text/plain; charset=utf-8"}},
  };
}

}  // namespace

ServedAsset serveAsset(const AssetProvider& assets, const SecuritySettings& security, std::string_view host,
                       std::string_view path) {
  if (!isAppHost(host)) return notFound(host, path);

  for (const auto& key : assetKeyCandidates(formAssetKey(path))) {
    auto bytes = assets.get(key);
    if (!bytes) continue;

    // The asset's bytes are moved into the body rather than copied.
    ServedAsset served{
        .status = 200, .contentType = std::string(contentTypeFor(key)), .body = std::move(*bytes), .headers = {}};
    served.headers.emplace_back("Content-Type", served.contentType);
    if (security.extraResponseHeaders)
      for (const auto& [name, value] : *security.extraResponseHeaders) served.headers.emplace_back(name, value);
    // The comparison is exact, so only a content type of plain "text/html", with no parameters,
    // gets the policy header.
    if (security.contentSecurityPolicy && served.contentType == "text/html") {
      const auto hashes = assets.scriptHashes(key);
      served.headers.emplace_back(
          "Content-Security-Policy",
          policyHeaderValue(*security.contentSecurityPolicy, security.assetPolicyModificationOff, hashes));
    }
    return served;
  }
  return notFound(host, path);
}

}  // namespace quorvin::shell
