/*
 * Checks how a request path becomes an asset key. formAssetKey unifies both slashes, decodes
 * percent escapes, drops empty segments and maps the root to "/index.html". assetKeyCandidates
 * lists the keys to try for a path. contentTypeFor picks a media type from the key's extension.
 */
#include "shell/serving/asset_key.h"

#include <gtest/gtest.h>

namespace quorvin::shell {
namespace {

// Malformed escapes such as "%", "%4" or "%zz" stay literal, while "%%41" keeps the first "%" and
// decodes "%41" to "A". Letter case is kept, and ".." stays an ordinary segment.
TEST(FormAssetKey, RequestPathsGiveTheseKeys) {
  const struct {
    std::string_view path;
    std::string_view key;
  } cases[] = {
      {"/index.html", "/index.html"},
      {"/style.css", "/style.css"},
      {"/", "/index.html"},
      {"", "/index.html"},
      {"//style.css", "/style.css"},
      {"\\style.css", "/style.css"},
      {"/\\style.css", "/style.css"},
      {"/st%79le.css", "/style.css"},
      {"/ST%79le.css", "/STyle.css"},
      {"/index.html/", "/index.html"},
      {"/index.html//", "/index.html"},  // only one trailing "/" goes before decoding; empty parts drop
      {"/a//b///c", "/a/b/c"},
      {"/a\\b", "/a/b"},
      {"/a%2Fb", "/a/b"},
      {"/a%5cb", "/a/b"},
      {"/../index.html", "/../index.html"},  // never resolved against a directory: no such key
      {"/%2e%2e/index.html", "/../index.html"},
      {"/%", "/%"},
      {"/%4", "/%4"},
      {"/%zz", "/%zz"},
      {"/%4g.css", "/%4g.css"},
      {"/100%", "/100%"},
      {"/%%41", "/%A"},
      {"/a%00b", std::string_view("/a\0b", 4)},
      {"%2F", "/index.html"},  // separators only: the root, like the empty path
      {"//", "/index.html"},
      {"\\", "/index.html"},
      {"/%2F/", "/index.html"},
      {"/%20", "/ "},
  };
  for (const auto& c : cases) EXPECT_EQ(formAssetKey(c.path), c.key) << "path: " << c.path;
}

// Each output must start with "/", have no trailing "/" unless it is the root alone, and contain
// neither "//" nor a backslash.
TEST(FormAssetKey, KeysAreRootedAndNeverEndInSlash) {
  for (std::string_view path : {"/x/", "x", "///", "\\\\", "/%2F%2F", "/a/%5C/", "/.."}) {
    const auto key = formAssetKey(path);
    EXPECT_TRUE(key.starts_with('/')) << path;
    EXPECT_FALSE(key.size() > 1 && key.ends_with('/')) << path;
    EXPECT_EQ(key.find("//"), std::string::npos) << path;
    EXPECT_EQ(key.find('\\'), std::string::npos) << path;
  }
}

// Trace for "/about": first the exact key, then the key with ".html", then the index of a
// directory of that name, and last the site's index page.
TEST(AssetKeyCandidates, EndWithThePage) {
  const auto candidates = assetKeyCandidates("/about");
  EXPECT_EQ(candidates[0], "/about");
  EXPECT_EQ(candidates[1], "/about.html");
  EXPECT_EQ(candidates[2], "/about/index.html");
  EXPECT_EQ(candidates[3], "/index.html");
}

// Only the extension of the final segment counts. "/dir.js/file" has none, and a name that is only
// ".js" gets the fallback type.
TEST(ContentTypeFor, ThePageFilesAndOthers) {
  const struct {
    std::string_view key;
    std::string_view type;
  } cases[] = {
      {"/index.html", "text/html"},
      {"/style.css", "text/css"},
      {"/texts.js", "text/javascript"},
      {"/script.js", "text/javascript"},
      {"/icon.png", "image/png"},
      {"/.js", "application/octet-stream"},
      {"/data", "application/octet-stream"},
      {"/dir.js/file", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(contentTypeFor(c.key), c.type) << c.key;
}

}  // namespace
}  // namespace quorvin::shell
