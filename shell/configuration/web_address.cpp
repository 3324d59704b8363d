/*
 * Parses text into a WebAddress with GLib, normalising the scheme, and keeps the re-serialised
 * text with its scheme, host and port.
 */
#include "shell/configuration/web_address.h"

#include <glib.h>

#include <stdexcept>

namespace quorvin::shell {

WebAddress WebAddress::parse(std::string_view text) {
  const std::string input(text);
  g_autoptr(GError) error = nullptr;
  g_autoptr(GUri) uri = g_uri_parse(input.c_str(), G_URI_FLAGS_SCHEME_NORMALIZE, &error);
  if (!uri) throw std::invalid_argument("\"" + input + "\" is not an absolute address: " + error->message);

  g_autofree char* normalised = g_uri_to_string(uri);
  // A null host, as for "about:blank", is stored as empty text.
  const char* host = g_uri_get_host(uri);
  return WebAddress(normalised, g_uri_get_scheme(uri), host ? host : "", g_uri_get_port(uri));
}

}  // namespace quorvin::shell
