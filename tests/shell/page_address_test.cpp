#include "shell/serving/page_address.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvin::shell::gtk {
namespace {

shell::BuildSettings pagesFrom(std::optional<shell::PageFiles> pageFiles) {
  shell::BuildSettings build;
  // The development server address is set in every case but appears in no expected result, so it
  // does not decide these addresses.
  build.developmentServerAddress = shell::WebAddress::parse("http://localhost:1420");
  build.pageFiles = std::move(pageFiles);
  return build;
}

shell::WindowSettings windowShowing(shell::PageReference page) {
  shell::WindowSettings window;
  window.page = std::move(page);
  return window;
}

TEST(PageAddress, TheFirstPageComesFromTheAssetsUnlessThePagesComeFromAnAddress) {
  struct Case {
    std::string name;
    shell::PageReference page;
    std::optional<shell::PageFiles> pageFiles;
    std::string expected;
  };
  const Case cases[] = {
      {"a directory of pages", std::filesystem::path("index.html"), std::filesystem::path("../frontend"),
       "quorvin://localhost/index.html"},
      {"no page-files setting", std::filesystem::path("index.html"), std::nullopt, "quorvin://localhost/index.html"},
      {"a path in a subdirectory", std::filesystem::path("help/a page.html"), std::filesystem::path("../frontend"),
       "quorvin://localhost/help/a%20page.html"},
      {"pages from an address", std::filesystem::path("index.html"),
       shell::WebAddress::parse("http://localhost:5173/app/"), "http://localhost:5173/app/index.html"},
      {"an outside page", shell::WebAddress::parse("https://example.org/start"), std::filesystem::path("../frontend"),
       "https://example.org/start"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(firstPageAddress(windowShowing(c.page), pagesFrom(c.pageFiles)), c.expected) << c.name;
}

TEST(PageAddress, OriginsCompareSchemeHostAndPort) {
  struct Case {
    std::string uri;
    std::optional<Origin> expected;
  };
  const Case cases[] = {
      {"quorvin://localhost/index.html", Origin{"quorvin", "localhost", -1}},
      {"QUORVIN://LocalHost/x", Origin{"quorvin", "localhost", -1}},
      {"http://localhost:1420/a", Origin{"http", "localhost", 1420}},
      {"http://localhost/a", Origin{"http", "localhost", 80}},
      {"file:///etc/hostname", Origin{"file", "", -1}},
      {"about:blank", std::nullopt},
      {"data:text/html,x", std::nullopt},
      {"not an address", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(originOf(c.uri), c.expected) << c.uri;
}

// In each case the list starts with the shell's own origin, then adds either the page-files
// address's origin or the origin of a page given as an outside address, with https defaulting to
// port 443.
TEST(PageAddress, AWindowMayShowItsOwnPagesAndThoseOfThePageFilesAddress) {
  const auto own = windowShowing(std::filesystem::path("index.html"));
  EXPECT_EQ(allowedOrigins(own, pagesFrom(std::filesystem::path("../frontend"))),
            (std::vector<Origin>{{"quorvin", "localhost", -1}}));
  EXPECT_EQ(allowedOrigins(own, pagesFrom(shell::WebAddress::parse("http://localhost:5173/"))),
            (std::vector<Origin>{{"quorvin", "localhost", -1}, {"http", "localhost", 5173}}));
  EXPECT_EQ(allowedOrigins(windowShowing(shell::WebAddress::parse("https://example.org/start")),
                           pagesFrom(std::filesystem::path("../frontend"))),
            (std::vector<Origin>{{"quorvin", "localhost", -1}, {"https", "example.org", 443}}));
}

}  // namespace
}  // namespace quorvin::shell::gtk
