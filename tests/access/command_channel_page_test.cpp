// Drives the command channel from a real page in a web view; each test runs in a process of its own
// under its own X server (see CMakeLists.txt).
#include "shell/gtk/command_channel.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "context/permission_catalogue.h"
#include "shell/gobject_owner.h"
#include "tests/support/page_script.h"
#include "tests/support/web_view_window.h"

namespace quorvin::shell::gtk {
namespace {

using namespace std::chrono_literals;

// The page records, while it is parsed, whether the bridge was already there.
constexpr std::string_view testPage =
    "<!doctype html><html><head><title>start</title>"
    "<script>document.title = typeof window.quorvin?.invoke;</script></head>"
    "<body><p id=\"greeting\">ready</p></body></html>";

// Answers every request on the registered schemes with the same test page, whatever the URI. The
// stream reads testPage's static storage directly and is given no function to free it.
void serveTestPage(WebKitURISchemeRequest* request, gpointer) {
  const auto stream = GObjectOwner<GInputStream>::adopt(
      g_memory_input_stream_new_from_data(testPage.data(), static_cast<gssize>(testPage.size()), nullptr));
  webkit_uri_scheme_request_finish(request, stream.get(), static_cast<gint64>(testPage.size()), "text/html");
}

// Each test gets a fresh web context with both schemes registered, a window around a web view on
// that context, and the command channel installed for window and page label "main" before anything
// is shown or loaded.
class CommandChannelPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // A missing display fails the test here instead of crashing later inside GTK.
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
    context_ = GObjectOwner<WebKitWebContext>::adopt(webkit_web_context_new());
    // Both schemes serve identical content, so a test can compare the shell's own scheme with a
    // page the channel treats as coming from elsewhere.
    for (const char* scheme : {"quorvin", "elsewhere"})
      webkit_web_context_register_uri_scheme(context_.get(), scheme, serveTestPage, nullptr, nullptr);
    window_.emplace(WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), nullptr)), 400,
                    300);
    // The channel is installed before any load, so the bridge is in place when the first page runs
    // its scripts. authority_ is declared before window_, so it is constructed first and destroyed
    // last, outliving the view that uses it.
    installCommandChannel(window_->view(), authority_, CommandSource{"main", "main"});
    window_->show();
  }

  void load(const char* uri) {
    tests::loadPage(window_->view(), uri, 20s);
    // A load that ended on another URI fails here instead of passing unnoticed in later checks.
    ASSERT_STREQ(webkit_web_view_get_uri(window_->view()), uri);
  }

  // Runs an async function body in the page and gives its result as text; a failure is a text too,
  // so that a table of cases goes on to the next one.
  std::string run(const std::string& body) {
    try {
      // Waits up to 20 seconds for the script's result and reads it as text.
      return tests::runPageScript(window_->view(), body, nullptr, 20s).text();
    } catch (const std::exception& failure) {
      return std::string("script failed: ") + failure.what();
    }
  }

  // The message the page's call settled with: "resolved" or the rejection's message.
  std::string settle(const std::string& call) {
    // The call is awaited inside try, so a rejected promise gives its error's message and a
    // fulfilled one gives "resolved".
    return run("try { await " + call + "; return 'resolved'; } catch (e) { return e.message; }");
  }

  AccessAuthority authority_{context::buildPermissionCatalogue(), shell::GrantedCommandTable{}};
  GObjectOwner<WebKitWebContext> context_;
  std::optional<tests::WebViewWindow> window_;
};

TEST_F(CommandChannelPage, BridgeIsThereBeforeThePagesFirstScript) {
  load("quorvin://localhost/index.html");
  // The head script wrote typeof window.quorvin?.invoke into the title while the page was parsed,
  // so "function" proves the bridge was injected before that script ran; a later injection would
  // have left "undefined".
  EXPECT_EQ(run("return document.title;"), "function");
}

TEST_F(CommandChannelPage, BuiltinCommandsAreRefusedAndApplicationCommandsNotFound) {
  load("quorvin://localhost/index.html");
  struct Case {
    std::string call;
    std::string answer;
  };
  // With an empty grant table, every "plugin:" name is refused by the access list, even for a
  // group that does not exist. An application command passes the check and is then not found. The
  // channel fetch skips the check and reports its data missing.
  const Case cases[] = {
      {"window.quorvin.invoke('plugin:window/close')", "Command plugin:window/close not allowed by ACL"},
      {"window.quorvin.invoke('plugin:window/set_title', {title: 'x'})",
       "Command plugin:window/set_title not allowed by ACL"},
      {"window.quorvin.invoke('plugin:nosuchgroup/close')", "Command plugin:nosuchgroup/close not allowed by ACL"},
      {"window.quorvin.invoke('greet', {name: 'x'})", "Command greet not found"},
      {"window.quorvin.invoke('plugin:channel/fetch', 1)", "Channel data not found"},
  };
  for (const auto& c : cases) EXPECT_EQ(settle(c.call), c.answer) << c.call;
}

TEST_F(CommandChannelPage, ARemotePageHasItsApplicationCommandsRefused) {
  load("elsewhere://host/index.html");
  // The same page served on the other scheme counts as remote, so the application command that
  // merely was not found locally is refused here.
  EXPECT_EQ(settle("window.quorvin.invoke('greet')"), "Command greet not allowed by ACL");
}

TEST_F(CommandChannelPage, MalformedMessagesAreRejectedAndThePageKeepsWorking) {
  load("quorvin://localhost/index.html");
  const std::string post = "window.webkit.messageHandlers.quorvinCommand.postMessage";
  struct Case {
    std::string call;
    std::string answer;
  };
  // Posting to the message handler directly goes around invoke, so the first five cases test the
  // channel's own checks on shape, command presence, command type, extra properties and name
  // length. The last two go through invoke to test payload size and a cyclic payload.
  const Case cases[] = {
      {post + "(42)", "Malformed command message: expected an object with a command and a payload"},
      {post + "({})", "Malformed command message: the message has no command"},
      {post + "({command: 5})", "Malformed command message: the command name is not a string"},
      {post + "({command: 'greet', extra: true})", "Malformed command message: unexpected property in the message"},
      {post + "({command: 'x'.repeat(300)})", "Malformed command message: the command name is longer than 256 bytes"},
      {"window.quorvin.invoke('greet', 'x'.repeat(2 * 1024 * 1024))",
       "Malformed command message: the payload is larger than 1048576 bytes"},
      {"window.quorvin.invoke('greet', (() => { const o = {}; o.self = o; return o; })())",
       "Malformed command message: the payload is not JSON data"},
  };
  for (const auto& c : cases) EXPECT_EQ(settle(c.call), c.answer) << c.call;

  // After every malformed message, the channel still answers a well-formed call and the page's
  // content is untouched.
  EXPECT_EQ(settle("window.quorvin.invoke('greet')"), "Command greet not found");
  EXPECT_EQ(run("return document.getElementById('greeting').textContent;"), "ready");
}

}  // namespace
}  // namespace quorvin::shell::gtk
