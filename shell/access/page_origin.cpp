/*
 * Classifies a page address as local or remote. It parses the address and the application origin
 * with GLib, then compares scheme, host and port, and requires the page to carry no user info.
 */
#include "shell/access/page_origin.h"

#include <glib.h>

#include "shell/serving/app_scheme.h"

namespace quorvin::shell {
namespace {

// GLib returns null for absent parts, and two nulls count as different here.
bool sameText(const char* a, const char* b) { return a && b && std::string_view(a) == b; }

}  // namespace

PageOrigin pageOriginOf(std::string_view uri) {
  std::string text(uri);
  g_autoptr(GUri) page = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  g_autoptr(GUri) app = g_uri_parse(std::string(appOrigin).c_str(), G_URI_FLAGS_NONE, nullptr);
  // GUri gives the scheme in lower case, so "QUORVIN://localhost/" counts as local too.
  const bool local = page && app && sameText(g_uri_get_scheme(page), g_uri_get_scheme(app)) &&
                     sameText(g_uri_get_host(page), g_uri_get_host(app)) &&
                     g_uri_get_port(page) == g_uri_get_port(app) && g_uri_get_userinfo(page) == nullptr;
  // A remote origin keeps the text exactly as passed, not a normalised form.
  return local ? PageOrigin::local() : PageOrigin::remote(std::move(text));
}

}  // namespace quorvin::shell
