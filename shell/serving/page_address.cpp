/*
 * Works out which address a window loads first and which origins its frames may show, using GLib's
 * URI escaping, resolution and parsing. A page given as a path is escaped with "/" kept. It is
 * then either appended to the shell's own origin or resolved against the page-files address, when
 * the build gives that as a web address. A page given as an outside address passes through
 * unchanged. originOf puts scheme and host in lower case so that origins from different spellings
 * compare equal with ==.
 */
#include "shell/serving/page_address.h"

#include <glib.h>

#include <algorithm>
#include <variant>

#include "shell/serving/app_scheme.h"

namespace quorvin::shell {
namespace {

std::string lowerCase(std::string_view text) {
  std::string lowered(text);
  std::ranges::transform(lowered, lowered.begin(), [](char c) { return g_ascii_tolower(c); });
  return lowered;
}

// pageFiles is optional and can hold more than one kind of value; only a WebAddress gives a base,
// and any other alternative, or none, gives null.
const WebAddress* pageFilesAddress(const BuildSettings& build) {
  return build.pageFiles ? std::get_if<WebAddress>(&*build.pageFiles) : nullptr;
}

std::string appPageAddress(const std::filesystem::path& path) {
  // Every character except "/" that is not URI-safe is percent-escaped, UTF-8 bytes included, so
  // "docs/a b.html" becomes "docs/a%20b.html". A "/" is inserted only when the escaped path does
  // not already start with one.
  g_autofree char* escaped = g_uri_escape_string(path.generic_string().c_str(), "/", FALSE);
  std::string address(appOrigin);
  if (escaped[0] != '/') address += '/';
  return address + escaped;
}

std::string resolvedAgainst(const WebAddress& base, const std::filesystem::path& path) {
  g_autofree char* escaped = g_uri_escape_string(path.generic_string().c_str(), "/", FALSE);
  g_autofree char* resolved = g_uri_resolve_relative(base.text().c_str(), escaped, G_URI_FLAGS_NONE, nullptr);
  return resolved ? resolved : base.text();
}

}  // namespace

std::optional<Origin> originOf(std::string_view uri) {
  const std::string text(uri);
  g_autoptr(GUri) parsed = g_uri_parse(text.c_str(), G_URI_FLAGS_SCHEME_NORMALIZE, nullptr);
  // A relative reference, or a URI that parses but has no host (such as "mailto:x"), has no
  // origin.
  if (!parsed || !g_uri_get_host(parsed)) return std::nullopt;
  return Origin{lowerCase(g_uri_get_scheme(parsed)), lowerCase(g_uri_get_host(parsed)), g_uri_get_port(parsed)};
}

std::string firstPageAddress(const WindowSettings& window, const BuildSettings& build) {
  if (const auto* outside = std::get_if<WebAddress>(&window.page)) return outside->text();
  const auto& path = std::get<std::filesystem::path>(window.page);
  if (const auto* address = pageFilesAddress(build)) return resolvedAgainst(*address, path);
  return appPageAddress(path);
}

std::vector<Origin> allowedOrigins(const WindowSettings& window, const BuildSettings& build) {
  // The result is dereferenced without a check, so appOrigin must parse to a URI with a host.
  // Later entries are not deduplicated, and an address that fails to parse is left out.
  std::vector<Origin> origins{*originOf(appOrigin)};
  if (const auto* address = pageFilesAddress(build))
    if (auto origin = originOf(address->text())) origins.push_back(std::move(*origin));
  if (const auto* outside = std::get_if<WebAddress>(&window.page))
    if (auto origin = originOf(outside->text())) origins.push_back(std::move(*origin));
  return origins;
}

}  // namespace quorvin::shell
