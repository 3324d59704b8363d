#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/configuration/window_settings.h"
#include "shell/gobject_owner.h"
#include "shell/gtk/asset_scheme.h"

namespace quorvin::shell::gtk {

// The web contexts of the application's web views. Windows that keep their data in the same
// place share one context; each context serves the assets and starts no download.
class WebContexts {
 public:
  // Data is kept under the user's data and cache directories, in one named after `identifier`.
  WebContexts(std::string identifier, const AssetScheme& scheme)
      : identifier_(std::move(identifier)), scheme_(scheme) {}

  WebKitWebContext* forWindow(const WindowSettings& window);

 private:
  // Where a context keeps its data and how it reaches the network.
  struct Storage {
    bool ephemeral;
    std::string dataDirectory;
    std::string cacheDirectory;
    std::optional<std::string> proxy;

    friend bool operator==(const Storage&, const Storage&) = default;
  };

  Storage storageFor(const WindowSettings& window) const;
  GObjectOwner<WebKitWebContext> makeContext(const Storage& storage) const;

  std::string identifier_;
  const AssetScheme& scheme_;
  std::vector<std::pair<Storage, GObjectOwner<WebKitWebContext>>> contexts_;
};

}  // namespace quorvin::shell::gtk
