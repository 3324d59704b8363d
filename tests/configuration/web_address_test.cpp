/*
 * Checks WebAddress::parse against accepted and refused text. Accepted text comes back normalised,
 * with its scheme, host and port. Refused text throws std::invalid_argument whose message begins
 * by quoting the input.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "shell/configuration/web_address.h"

namespace quorvin::shell {
namespace {

TEST(WebAddress, NormalisesWhatItParses) {
  struct Case {
    std::string text, normalised, scheme, host;
    int port;
  };
  // A scheme's default port is reported even when the text has none (https gives 443). An explicit
  // default such as ":80" is dropped from the text. An explicit port like 1420 stays, and the
  // empty path gains a "/". Schemes with no known default, such as quorvin or about, report -1.
  const Case cases[] = {
      {"http://localhost:1420", "http://localhost:1420/", "http", "localhost", 1420},
      {"https://example.org/a/b?c#d", "https://example.org/a/b?c#d", "https", "example.org", 443},
      {"http://localhost:80/", "http://localhost/", "http", "localhost", 80},
      {"quorvin://localhost/index.html", "quorvin://localhost/index.html", "quorvin", "localhost", -1},
      {"about:blank", "about:blank", "about", "", -1},
  };
  for (const auto& c : cases) {
    const auto address = WebAddress::parse(c.text);
    EXPECT_EQ(address.text(), c.normalised) << c.text;
    EXPECT_EQ(address.scheme(), c.scheme) << c.text;
    EXPECT_EQ(address.host(), c.host) << c.text;
    EXPECT_EQ(address.port(), c.port) << c.text;
  }
}

TEST(WebAddress, RefusesTextThatIsNoAbsoluteAddress) {
  // Refused inputs are a scheme-relative address, a relative path, the empty string and an
  // unclosed IPv6 bracket.
  for (const std::string text : {"//localhost:1420", "../frontend", "", "http://[::1"}) {
    try {
      WebAddress::parse(text);
      ADD_FAILURE() << "parsed \"" << text << "\"";
    } catch (const std::invalid_argument& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with("\"" + text + "\" is not an absolute address: "))
          << error.what();
    }
  }
}

}  // namespace
}  // namespace quorvin::shell
