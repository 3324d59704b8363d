/*
 * Answers requests on the shell's custom URI scheme from in-memory assets. `registerOn` hands
 * WebKit a static callback with this object as user data and gives it no destroy notify. It also
 * marks the scheme secure and CORS-enabled on that context. Each request reaches `answer`, which
 * asks `serveAsset` for a status, content type, headers and body based on the host and path. It
 * can log the request, and then it turns the result into a WebKit response backed by a memory
 * stream.
 */
#include "shell/gtk/asset_scheme.h"

#include <libsoup/soup.h>

#include <memory>
#include <string>

#include "shell/gobject_owner.h"
#include "shell/serving/app_scheme.h"
#include "shell/serving/served_asset.h"

namespace quorvin::shell::gtk {
namespace {

// The host part of a request's URI; empty when it has none. Relaxed, so that a bad escape in the
// path still leaves the host readable.
std::string requestHost(WebKitURISchemeRequest* request) {
  // The ENCODED flag leaves percent escapes undecoded. If parsing fails, `uri` is null and the
  // host reads as empty.
  g_autoptr(GUri) uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request),
                                    static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_PARSE_RELAXED), nullptr);
  const char* host = uri ? g_uri_get_host(uri) : nullptr;
  return host ? host : "";
}

// The body's bytes move into the stream without a copy.
GObjectOwner<GInputStream> bodyStream(std::vector<std::byte> body) {
  // The vector is moved to the heap so its buffer stays at a fixed address; it is never resized
  // afterwards.
  auto owned = std::make_unique<std::vector<std::byte>>(std::move(body));
  const auto* data = owned->data();
  const auto size = owned->size();
  // Ownership of the vector passes to the GBytes, whose free function deletes it once the last
  // holder of the bytes lets go.
  g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
      data, size, [](gpointer vector) { delete static_cast<std::vector<std::byte>*>(vector); }, owned.release());
  return GObjectOwner<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
}

}  // namespace

void AssetScheme::registerOn(WebKitWebContext* context) const {
  const std::string scheme(appScheme);
  // The C API takes a non-const pointer; `onRequest` casts it back to const before use.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), &AssetScheme::onRequest,
                                         const_cast<AssetScheme*>(this), nullptr);
  auto* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

void AssetScheme::onRequest(WebKitURISchemeRequest* request, gpointer scheme) {
  static_cast<const AssetScheme*>(scheme)->answer(request);
}

void AssetScheme::answer(WebKitURISchemeRequest* request) const {
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A request without a path is served as the empty path.
  auto served = serveAsset(assets_, security_, requestHost(request), path ? path : "");
  if (logging_ == SchemeLogging::everyRequest)
    g_message("%s %s: %u %s", webkit_uri_scheme_request_get_http_method(request),
              webkit_uri_scheme_request_get_uri(request), served.status, served.contentType.c_str());

  // The length must be read before the body is moved into the stream, which leaves `served.body`
  // empty.
  const auto length = static_cast<gint64>(served.body.size());
  const auto stream = bodyStream(std::move(served.body));
  const auto response =
      GObjectOwner<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), served.status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), served.contentType.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : served.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers over
  // The response carries the stream, status, type and headers to WebKit; the local owners drop
  // their references when this function returns.
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace quorvin::shell::gtk
