/*
 * Checks unhonouredSettings, which takes one window's settings and returns the names of those the
 * GTK shell cannot carry out. Default settings and the product's first window must give none, and
 * each setting changed on its own must give exactly its own name.
 */
#include "shell/gtk/unhonoured_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "context/app_configuration.h"

namespace quorvin::shell::gtk {
namespace {

TEST(UnhonouredSettings, NoneForTheDefaultsOrTheMainWindow) {
  EXPECT_TRUE(unhonouredSettings(shell::WindowSettings{}).empty());
  // The product's real configuration: its first window must ask for nothing that the GTK shell
  // leaves undone.
  EXPECT_TRUE(unhonouredSettings(context::buildAppConfiguration().app.windows.front()).empty());
}

TEST(UnhonouredSettings, NamesEachSettingThatAsksForWhatGtkCannotDo) {
  // Each case pairs the name that must be reported with a change that turns on that one setting
  // and no other.
  struct Case {
    std::string_view name;
    std::function<void(shell::WindowSettings&)> ask;
  };
  const Case cases[] = {
      {"content protection", [](auto& w) { w.contentProtection = true; }},
      {"title-bar style", [](auto& w) { w.titleBarStyle = shell::TitleBarStyle::overlay; }},
      {"title-bar button position",
       [](auto& w) {
         // Giving the optional position any value makes it present, which is what the case asks
         // for.
         w.titleBarButtonPosition = shell::LogicalPosition{8, 8};
       }},
      {"hidden title", [](auto& w) { w.hiddenTitle = true; }},
      {"accept first mouse click", [](auto& w) { w.acceptFirstMouseClick = true; }},
      {"tabbing identifier", [](auto& w) { w.tabbingIdentifier = "tabs"; }},
      {"additional browser arguments", [](auto& w) { w.additionalBrowserArguments = "--flag"; }},
      {"shadow", [](auto& w) { w.shadow = false; }},
      {"window effects", [](auto& w) { w.windowEffects = shell::WindowEffects{}; }},
      {"browser extensions", [](auto& w) { w.browserExtensions = true; }},
      {"secure scheme for application pages", [](auto& w) { w.secureSchemeForAppPages = true; }},
      {"background throttling", [](auto& w) { w.backgroundThrottling = shell::BackgroundThrottling::suspend; }},
      {"scroll-bar style", [](auto& w) { w.scrollBarStyle = shell::ScrollBarStyle::fluentOverlay; }},
      {"activity name", [](auto& w) { w.activityName = "activity"; }},
      {"created-by activity name", [](auto& w) { w.createdByActivityName = "activity"; }},
      {"requested-by scene identifier", [](auto& w) { w.requestedBySceneIdentifier = "scene"; }},
      {"left and top position, given only one", [](auto& w) { w.left = 10; }},
  };
  // Each case starts from a fresh default window, so the result must be a vector holding that one
  // name. A change that also set off another setting's name would fail the equality, and the
  // streamed name shows which case failed.
  for (const auto& c : cases) {
    shell::WindowSettings window;
    c.ask(window);
    EXPECT_EQ(unhonouredSettings(window), std::vector<std::string_view>{c.name}) << c.name;
  }
}

}  // namespace
}  // namespace quorvin::shell::gtk
