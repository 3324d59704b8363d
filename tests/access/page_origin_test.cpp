/*
 * Checks that pageOriginOf treats a URI as local only when its scheme is quorvin in any letter
 * case and its authority is exactly localhost, with no port, no user part, no longer host and no
 * missing "//" form. It also checks that a remote origin keeps its full address while a local one
 * reports an empty address.
 */
#include "shell/access/page_origin.h"

#include <gtest/gtest.h>

namespace quorvin::shell {
namespace {

TEST(PageOrigin, OnlyTheAppSchemeOnLocalhostIsLocal) {
  struct Case {
    std::string_view uri;
    bool local;
  };
  const Case cases[] = {
      {"quorvin://localhost/index.html", true},
      {"quorvin://localhost/", true},
      {"quorvin://localhost", true},
      {"quorvin://localhost/a/b.html?x=1#y", true},
      {"QUORVIN://localhost/index.html", true},
      {"quorvin://localhost.example.org/", false},
      {"quorvin://localhost:8080/", false},
      {"quorvin://user@localhost/", false},
      {"quorvin://other/", false},
      {"quorvin:localhost/index.html", false},
      {"quorvin:///index.html", false},
      {"https://localhost/", false},
      {"file:///index.html", false},
      {"about:blank", false},
      {"", false},
      {"not a uri", false},
  };
  // Streaming c.uri after the check names the failing case in the test output.
  for (const auto& c : cases) EXPECT_EQ(pageOriginOf(c.uri).isLocal(), c.local) << c.uri;
}

TEST(PageOrigin, ARemotePageKeepsItsAddress) {
  EXPECT_EQ(pageOriginOf("https://app.example.org/x").address(), "https://app.example.org/x");
  EXPECT_EQ(pageOriginOf("quorvin://localhost/index.html").address(), "");
}

}  // namespace
}  // namespace quorvin::shell
