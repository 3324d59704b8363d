#pragma once

#include <webkit2/webkit2.h>

#include "shell/asset_provider.h"
#include "shell/configuration/security_settings.h"

namespace quorvin::shell::gtk {

enum class SchemeLogging { off, everyRequest };

// Serves the application's assets to web views over the shell's own scheme, from memory.
// It must outlive every web context it is registered on.
class AssetScheme {
 public:
  AssetScheme(const AssetProvider& assets, const SecuritySettings& security, SchemeLogging logging)
      : assets_(assets), security_(security), logging_(logging) {}
  AssetScheme(const AssetScheme&) = delete;
  AssetScheme& operator=(const AssetScheme&) = delete;

  // Registers the scheme on `context` and makes it secure and CORS-enabled there.
  void registerOn(WebKitWebContext* context) const;

 private:
  static void onRequest(WebKitURISchemeRequest* request, gpointer scheme);
  void answer(WebKitURISchemeRequest* request) const;

  const AssetProvider& assets_;
  const SecuritySettings& security_;
  SchemeLogging logging_;
};

}  // namespace quorvin::shell::gtk
