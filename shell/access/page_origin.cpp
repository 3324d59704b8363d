#include "shell/access/page_origin.h"

#include <glib.h>

#include <memory>

#include "shell/serving/app_scheme.h"

namespace quorvin::shell {
namespace {

struct UriDeleter {
  void operator()(GUri* uri) const noexcept { g_uri_unref(uri); }
};
using OwnedUri = std::unique_ptr<GUri, UriDeleter>;

OwnedUri parseUri(const std::string& text) { return OwnedUri(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr)); }

bool sameText(const char* a, const char* b) { return a && b && std::string_view(a) == b; }

}  // namespace

PageOrigin pageOriginOf(std::string_view uri) {
  std::string text(uri);
  const OwnedUri page = parseUri(text);
  const OwnedUri app = parseUri(std::string(appOrigin));
  // GUri gives the scheme in lower case, so "QUORVIN://localhost/" counts as local too.
  const bool local = page && app && sameText(g_uri_get_scheme(page.get()), g_uri_get_scheme(app.get())) &&
                     sameText(g_uri_get_host(page.get()), g_uri_get_host(app.get())) &&
                     g_uri_get_port(page.get()) == g_uri_get_port(app.get()) &&
                     g_uri_get_userinfo(page.get()) == nullptr;
  return local ? PageOrigin::local() : PageOrigin::remote(std::move(text));
}

}  // namespace quorvin::shell
