/*
 * Checks serveAsset, which builds a response for a host and path from an asset table alone. Known
 * keys come back with their type, other localhost paths get the index page, and a table without
 * that page answers 404 in plain text. Each test compares status, type, body and the exact header
 * list, with no view or event loop.
 */
#include "shell/serving/served_asset.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "context/asset_table.h"
#include "tests/support/text_assets.h"

namespace quorvin::shell::gtk {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// Built from data and size rather than as a C string, so a body with zero bytes in it is compared
// whole.
std::string text(const std::vector<std::byte>& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A function-local static: built once, on first use, and shared by every test.
const context::AssetTable& embedded() {
  static const auto table = context::AssetTable::embedded();
  return table;
}

// Dereferences get without a check, so the key must be in the embedded table.
std::string embeddedText(std::string_view key) { return text(*embedded().get(key)); }

TEST(ServedAsset, EveryPathIsAnsweredByTheAssetItsKeyNames) {
  struct Case {
    std::string path, servedKey, contentType;
  };
  // Each case names the key whose bytes must come back. "/st%79le.css" and a doubled, trailing or
  // backslash separator all still reach "/style.css", while a wrong letter case or a path with dot
  // segments gets the page.
  const Case cases[] = {
      {"/", "/index.html", "text/html"},
      {"", "/index.html", "text/html"},
      {"/index.html", "/index.html", "text/html"},
      {"/style.css", "/style.css", "text/css"},
      {"/texts.js", "/texts.js", "text/javascript"},
      {"/script.js", "/script.js", "text/javascript"},
      {"//style.css", "/style.css", "text/css"},
      {"/st%79le.css", "/style.css", "text/css"},
      {"/style.css/", "/style.css", "text/css"},
      {"\\style.css", "/style.css", "text/css"},
      {"/index", "/index.html", "text/html"},
      // Whatever the assets lack gets the page, never a file of the same name on disk.
      {"/missing.png", "/index.html", "text/html"},
      {"/STYLE.CSS", "/index.html", "text/html"},
      {"/../index.html", "/index.html", "text/html"},
      {"/..%2f..%2fetc%2fhostname", "/index.html", "text/html"},
      {"/%2e%2e/%2e%2e/etc/passwd", "/index.html", "text/html"},
  };
  for (const auto& c : cases) {
    const auto served = serveAsset(embedded(), shell::SecuritySettings{}, "localhost", c.path);
    EXPECT_EQ(served.status, 200u) << c.path;
    EXPECT_EQ(served.contentType, c.contentType) << c.path;
    EXPECT_EQ(text(served.body), embeddedText(c.servedKey)) << c.path;
  }
}

TEST(ServedAsset, CarriesOnlyItsContentTypeWhenNothingElseIsConfigured) {
  for (const auto* path : {"/", "/style.css", "/texts.js", "/missing.png"}) {
    const auto served = serveAsset(embedded(), shell::SecuritySettings{}, "localhost", path);
    // With default settings the header list must be exactly the one Content-Type entry, matching
    // the type field, even for the fallback page.
    EXPECT_EQ(served.headers, (Headers{{"Content-Type", served.contentType}})) << path;
  }
}

TEST(ServedAsset, AddsTheConfiguredExtraHeadersToEveryAsset) {
  shell::SecuritySettings security;
  // The extras are configured in one order but expected after Content-Type in name order, on the
  // fallback page too.
  security.extraResponseHeaders =
      shell::HeaderSet{{"X-Frame-Options", "DENY"}, {"Cross-Origin-Opener-Policy", "same-origin"}};
  for (const auto* path : {"/", "/style.css", "/missing.png"}) {
    const auto served = serveAsset(embedded(), security, "localhost", path);
    EXPECT_EQ(served.headers, (Headers{{"Content-Type", served.contentType},
                                       {"Cross-Origin-Opener-Policy", "same-origin"},
                                       {"X-Frame-Options", "DENY"}}))
        << path;
  }
}

TEST(ServedAsset, AddsAConfiguredPolicyWithThePageHashesToHtmlOnly) {
  shell::SecuritySettings security;
  security.contentSecurityPolicy =
      shell::ContentSecurityPolicy{{"default-src", {"'self'"}}, {"script-src", {"'self'"}}};
  const auto hashes = embedded().scriptHashes("/index.html");
  ASSERT_EQ(hashes.size(), 2u);

  const auto page = serveAsset(embedded(), security, "localhost", "/");
  ASSERT_EQ(page.headers.size(), 2u);
  EXPECT_EQ(page.headers[1].first, "Content-Security-Policy");
  // Directives are joined by "; " and sources by spaces, with both hashes appended to script-src
  // in order; the policy is the second header, after Content-Type.
  EXPECT_EQ(page.headers[1].second,
            "default-src 'self'; script-src 'self' " + std::string(hashes[0].text) + " " + std::string(hashes[1].text));

  const auto style = serveAsset(embedded(), security, "localhost", "/style.css");
  EXPECT_EQ(style.headers, (Headers{{"Content-Type", "text/css"}}));
}

TEST(ServedAsset, AnswersWhatNoAssetCanServeWithNotFound) {
  // Only "/probe.html" is present, so with no index page to fall back on, "/" is a 404 as well.
  const tests::TextAssets withoutPage(tests::TextAssets::Texts{{"/probe.html", "<title>probe</title>"}});
  struct Case {
    std::string host, path, message;
  };
  const Case cases[] = {
      {"localhost", "/nothing.css", "Nothing is served at localhost/nothing.css\n"},
      {"localhost", "/", "Nothing is served at localhost/\n"},
      {"elsewhere", "/probe.html", "Nothing is served at elsewhere/probe.html\n"},
      {"", "/probe.html", "Nothing is served at /probe.html\n"},
  };
  for (const auto& c : cases) {
    const auto served = serveAsset(withoutPage, shell::SecuritySettings{}, c.host, c.path);
    EXPECT_EQ(served.status, 404u) << c.host << c.path;
    EXPECT_EQ(served.contentType, "text/plain; charset=utf-8") << c.host << c.path;
    EXPECT_EQ(text(served.body), c.message);
    EXPECT_EQ(served.headers, (Headers{{"Content-Type", "text/plain; charset=utf-8"}})) << c.host << c.path;
  }
  // The host is matched ignoring case, unlike "elsewhere" or an empty host.
  EXPECT_EQ(serveAsset(withoutPage, shell::SecuritySettings{}, "LocalHost", "/probe.html").status, 200u);
}

TEST(ServedAsset, NeverReadsFromDisk) {
  g_autofree char* directory = g_dir_make_tmp("quorvin-served-XXXXXX", nullptr);
  ASSERT_NE(directory, nullptr);
  const std::filesystem::path root(directory);
  std::filesystem::create_directories(root / "inner");
  std::ofstream(root / "secret.txt") << "from the disk";
  std::ofstream(root / "inner" / "style.css") << "from the disk";
  const auto previous = std::filesystem::current_path();
  // From inner, relative reads of "style.css" or "../secret.txt" would find the "from the disk"
  // files. The loop only uses EXPECT, so the working directory is always restored and the
  // directory removed afterwards.
  std::filesystem::current_path(root / "inner");

  for (const auto* path : {"/secret.txt", "/../secret.txt", "/%2e%2e/secret.txt", "/inner/style.css"}) {
    const auto served = serveAsset(embedded(), shell::SecuritySettings{}, "localhost", path);
    EXPECT_EQ(text(served.body), embeddedText("/index.html")) << path;
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace quorvin::shell::gtk
