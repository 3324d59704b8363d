/*
 * Hands each window a WebKit web context, chosen by where the window keeps its data. forWindow
 * derives a Storage from the window's settings with storageFor. It reuses a context already made
 * for an equal Storage; otherwise it builds one with makeContext and keeps it in contexts_ for the
 * object's lifetime. A private window gets an in-memory data manager. Any other window keeps its
 * data in its own directory, or in a directory under the user's data and cache directories named
 * after identifier_, optionally per data store. Every context made here registers the asset scheme
 * and cancels each download as it starts.
 */
#include "shell/gtk/web_contexts.h"

#include <algorithm>
#include <filesystem>

namespace quorvin::shell::gtk {
namespace {

// Writes each byte as two lowercase hex digits, high nibble first, so 16 bytes give a 32-character
// name; the byte 0x3c, for example, becomes "3c".
std::string hexText(const std::array<std::uint8_t, 16>& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (const auto byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0xf];
  }
  return text;
}

// The application's downloads would be files of its own; it writes none.
void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) { webkit_download_cancel(download); }

}  // namespace

WebContexts::Storage WebContexts::storageFor(const WindowSettings& window) const {
  // The proxy is read before the ephemeral return, so private windows use it too. An ephemeral
  // Storage keeps empty directories, so all private windows with the same proxy compare equal and
  // share one context.
  Storage storage{.ephemeral = window.privateBrowsing, .dataDirectory = {}, .cacheDirectory = {}, .proxy = {}};
  if (window.proxyAddress) storage.proxy = window.proxyAddress->text();
  if (storage.ephemeral) return storage;

  // An explicit data directory wins over a data store identifier, and its cache goes in a "cache"
  // subdirectory of it rather than under the user's cache directory.
  if (window.dataDirectory) {
    storage.dataDirectory = window.dataDirectory->string();
    storage.cacheDirectory = (*window.dataDirectory / "cache").string();
    return storage;
  }
  auto data = std::filesystem::path(g_get_user_data_dir()) / identifier_;
  auto cache = std::filesystem::path(g_get_user_cache_dir()) / identifier_;
  // Distinct store identifiers give distinct directories, hence unequal Storage values and
  // separate contexts: the data lands in <user data dir>/<identifier_>/data-stores/<32 hex
  // digits>.
  if (window.dataStoreIdentifier) {
    const auto store = hexText(*window.dataStoreIdentifier);
    data = data / "data-stores" / store;
    cache = cache / "data-stores" / store;
  }
  storage.dataDirectory = data.string();
  storage.cacheDirectory = cache.string();
  return storage;
}

GObjectOwner<WebKitWebContext> WebContexts::makeContext(const Storage& storage) const {
  // adopt takes over the reference that the constructor returns.
  auto manager = GObjectOwner<WebKitWebsiteDataManager>::adopt(
      storage.ephemeral
          ? webkit_website_data_manager_new_ephemeral()
          : webkit_website_data_manager_new("base-data-directory", storage.dataDirectory.c_str(),
                                            "base-cache-directory", storage.cacheDirectory.c_str(), nullptr));
  // The proxy text is given as the default proxy URI with no list of hosts to bypass (nullptr).
  if (storage.proxy) {
    g_autoptr(WebKitNetworkProxySettings) proxy = webkit_network_proxy_settings_new(storage.proxy->c_str(), nullptr);
    webkit_website_data_manager_set_network_proxy_settings(manager.get(), WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
  }

  auto context = GObjectOwner<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
  // One local page at a time: an in-memory cache of earlier pages would only cost memory.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // Registering the scheme on every new context lets each window load the application's pages,
  // whichever context it gets.
  scheme_.registerOn(context.get());
  g_signal_connect(context.get(), "download-started", G_CALLBACK(onDownloadStarted), nullptr);
  return context;
}

WebKitWebContext* WebContexts::forWindow(const WindowSettings& window) {
  auto storage = storageFor(window);
  // Linear search by Storage equality over all four fields; contexts_ holds one entry per distinct
  // Storage.
  const auto known = std::ranges::find(contexts_, storage, &std::pair<Storage, GObjectOwner<WebKitWebContext>>::first);
  if (known != contexts_.end()) return known->second.get();
  auto context = makeContext(storage);
  // The returned pointer is to the GObject, not to the vector element, so it stays valid when the
  // vector grows; contexts_ keeps the reference while this object lives.
  return contexts_.emplace_back(std::move(storage), std::move(context)).second.get();
}

}  // namespace quorvin::shell::gtk
