#pragma once

#include <string>
#include <string_view>

namespace quorvin::shell {

// Where the page that sends a command comes from: the application's own pages, served by the
// shell from its assets, are local; any other address is remote.
class PageOrigin {
 public:
  static PageOrigin local() { return PageOrigin(Kind::local, {}); }
  static PageOrigin remote(std::string address) { return PageOrigin(Kind::remote, std::move(address)); }

  bool isLocal() const noexcept { return kind_ == Kind::local; }
  // The remote page's address; empty for a local page.
  const std::string& address() const noexcept { return address_; }

 private:
  enum class Kind { local, remote };
  PageOrigin(Kind kind, std::string address) : kind_(kind), address_(std::move(address)) {}

  Kind kind_;
  std::string address_;
};

// The origin of the page shown at `uri`: local exactly when it is an address under
// quorvin://localhost/ (no user, no port); anything else, an unparsable text included, is remote.
PageOrigin pageOriginOf(std::string_view uri);

}  // namespace quorvin::shell
