#pragma once

#include <string>
#include <string_view>

namespace quorvin::shell {

// An absolute URL, parsed by GLib and kept as its normalised parts.
class WebAddress {
 public:
  // Throws std::invalid_argument carrying GLib's reason when text is not an absolute URL.
  static WebAddress parse(std::string_view text);

  // The normalised form: "http://localhost:1420" reads "http://localhost:1420/".
  const std::string& text() const { return text_; }
  const std::string& scheme() const { return scheme_; }
  // Empty for addresses without a host, such as "about:blank".
  const std::string& host() const { return host_; }
  // The scheme's default port when none is written; -1 when the scheme has none.
  int port() const { return port_; }

  friend bool operator==(const WebAddress&, const WebAddress&) = default;

 private:
  WebAddress(std::string text, std::string scheme, std::string host, int port)
      : text_(std::move(text)), scheme_(std::move(scheme)), host_(std::move(host)), port_(port) {}

  std::string text_;
  std::string scheme_;
  std::string host_;
  int port_;
};

}  // namespace quorvin::shell
