/*
 * Maps a request path to the key used to look up an asset, and gives the asset's content type.
 * formAssetKey decodes the path and rebuilds it as slash-separated segments. assetKeyCandidates
 * lists the keys to try, in order. contentTypeFor picks a MIME type from the extension of the
 * key's last segment.
 */
#include "shell/serving/asset_key.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace quorvin::shell {
namespace {

std::optional<int> hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Decodes "%XX"; a malformed escape stays as it stands, so every path forms some key.
std::string percentDecode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after '%'; a trailing "%4" or an escape like "%zz" is copied as it
    // stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      const auto high = hexValue(text[i + 1]);
      const auto low = hexValue(text[i + 2]);
      if (high && low) {
        // Decoding happens before splitting, so an encoded "%2F" separates segments like a literal
        // slash.
        decoded += static_cast<char>(*high * 16 + *low);
        i += 2;
        continue;
      }
    }
    decoded += text[i];
  }
  return decoded;
}

}  // namespace

std::string formAssetKey(std::string_view requestPath) {
  // Only one trailing slash is removed, so "/docs/" and "/docs" give the same key.
  if (requestPath.ends_with('/')) requestPath.remove_suffix(1);
  std::string path = percentDecode(requestPath);
  if (path.empty())
    path = "index.html";
  else if (path.starts_with('/'))
    path.erase(0, 1);

  std::string key;
  key.reserve(path.size() + 1);
  std::size_t start = 0;
  // Splits on both '/' and '\' and drops empty segments, so "a//b\c" becomes "/a/b/c". The <=
  // bound lets the last segment be appended when end reaches path.size().
  while (start <= path.size()) {
    const auto end = std::min(path.find_first_of("/\\", start), path.size());
    if (end > start) {
      key += '/';
      key.append(path, start, end - start);
    }
    start = end + 1;
  }
  // A path of separators only ("//", "%2F") names the root, like the empty path.
  if (key.empty()) key = "/index.html";
  return key;
}

std::array<std::string, 4> assetKeyCandidates(const std::string& key) {
  // Tried in order: the exact key, the key with ".html", a directory index, and finally the root
  // index. "/about" tries "/about", "/about.html", "/about/index.html" and then "/index.html".
  return {key, key + ".html", key + "/index.html", "/index.html"};
}

std::string_view contentTypeFor(std::string_view key) {
  static constexpr std::pair<std::string_view, std::string_view> types[] = {
      {".html", "text/html"},
      {".htm", "text/html"},
      {".css", "text/css"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/vnd.microsoft.icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain"},
      {".wasm", "application/wasm"},
  };
  const auto slash = key.find_last_of('/');
  const auto name = slash == std::string_view::npos ? key : key.substr(slash + 1);
  for (const auto& [extension, type] : types)
    if (name.size() > extension.size() && name.ends_with(extension)) return type;
  return "application/octet-stream";
}

}  // namespace quorvin::shell
