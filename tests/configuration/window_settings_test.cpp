/*
 * Pins down every setting of the single window that buildAppConfiguration produces. settingRows
 * turns a WindowSettings into labelled text rows in member order, and the tests compare those rows
 * two ways. They are checked against a fixed table for the main window, and against the rows of a
 * default-constructed WindowSettings. A changed value, an added member or a changed default each
 * makes at least one test fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/app_configuration.h"
#include "tests/configuration/setting_text.h"

namespace quorvin::context {
namespace {

using Rows = std::vector<std::pair<std::string_view, std::string>>;

// Every setting in declaration order. The binding names exactly as many members as the record
// has, so adding, dropping or reordering a setting breaks this test.
Rows settingRows(const shell::WindowSettings& settings) {
  using tests::settingText;
  // The binding is by const reference to settings, so each name refers to the real member. It only
  // compiles while the count of names equals the count of members.
  const auto& [label, createAtStartup, page, userAgent, dragDropHandling, centre, left, top, width, height,
               minimumWidth, minimumHeight, maximumWidth, maximumHeight, overflowPrevention, resizable, maximizable,
               minimizable, closable, title, fullScreen, takeFocus, focusable, transparent, maximized, visible,
               decorations, alwaysBelow, alwaysOnTop, onAllWorkspaces, contentProtection, skipTaskBar, windowClassName,
               theme, titleBarStyle, titleBarButtonPosition, hiddenTitle, acceptFirstMouseClick, tabbingIdentifier,
               additionalBrowserArguments, shadow, windowEffects, privateBrowsing, parentWindow, proxyAddress,
               zoomHotKeys, browserExtensions, secureSchemeForAppPages, developerTools, backgroundColour,
               backgroundThrottling, scriptsDisabled, linkPreview, noInputAccessoryView, dataDirectory,
               dataStoreIdentifier, scrollBarStyle, activityName, createdByActivityName, requestedBySceneIdentifier,
               generalAutofill] = settings;
  // Labels are written independently of the member names, so each row must stay at the same
  // position as its member in the binding. Swapping two rows here still compiles and only shows up
  // as label mismatches against mainWindowRows.
  return {
      {"label", settingText(label)},
      {"create at start-up", settingText(createAtStartup)},
      {"page", settingText(page)},
      {"user-agent text", settingText(userAgent)},
      {"drag-and-drop handling", settingText(dragDropHandling)},
      {"centre", settingText(centre)},
      {"left position", settingText(left)},
      {"top position", settingText(top)},
      {"width", settingText(width)},
      {"height", settingText(height)},
      {"minimum width", settingText(minimumWidth)},
      {"minimum height", settingText(minimumHeight)},
      {"maximum width", settingText(maximumWidth)},
      {"maximum height", settingText(maximumHeight)},
      {"overflow prevention", settingText(overflowPrevention)},
      {"resizable", settingText(resizable)},
      {"maximizable", settingText(maximizable)},
      {"minimizable", settingText(minimizable)},
      {"closable", settingText(closable)},
      {"title", settingText(title)},
      {"full screen", settingText(fullScreen)},
      {"take focus", settingText(takeFocus)},
      {"focusable", settingText(focusable)},
      {"transparent", settingText(transparent)},
      {"maximized", settingText(maximized)},
      {"visible", settingText(visible)},
      {"decorations", settingText(decorations)},
      {"always below", settingText(alwaysBelow)},
      {"always on top", settingText(alwaysOnTop)},
      {"on all workspaces", settingText(onAllWorkspaces)},
      {"content protection", settingText(contentProtection)},
      {"skip task bar", settingText(skipTaskBar)},
      {"window class name", settingText(windowClassName)},
      {"theme", settingText(theme)},
      {"title-bar style", settingText(titleBarStyle)},
      {"title-bar button position", settingText(titleBarButtonPosition)},
      {"hidden title", settingText(hiddenTitle)},
      {"accept first mouse click", settingText(acceptFirstMouseClick)},
      {"tabbing identifier", settingText(tabbingIdentifier)},
      {"additional browser arguments", settingText(additionalBrowserArguments)},
      {"shadow", settingText(shadow)},
      {"window effects", settingText(windowEffects)},
      {"private browsing", settingText(privateBrowsing)},
      {"parent window", settingText(parentWindow)},
      {"proxy address", settingText(proxyAddress)},
      {"zoom hot keys", settingText(zoomHotKeys)},
      {"browser extensions", settingText(browserExtensions)},
      {"secure scheme for application pages", settingText(secureSchemeForAppPages)},
      {"developer tools", settingText(developerTools)},
      {"background colour", settingText(backgroundColour)},
      {"background throttling", settingText(backgroundThrottling)},
      {"scripts disabled", settingText(scriptsDisabled)},
      {"link preview", settingText(linkPreview)},
      {"no input accessory view", settingText(noInputAccessoryView)},
      {"data directory", settingText(dataDirectory)},
      {"data store identifier", settingText(dataStoreIdentifier)},
      {"scroll-bar style", settingText(scrollBarStyle)},
      {"activity name", settingText(activityName)},
      {"created-by activity name", settingText(createdByActivityName)},
      {"requested-by scene identifier", settingText(requestedBySceneIdentifier)},
      {"general autofill", settingText(generalAutofill)},
  };
}

// Expected rows for the main window, with labels and order matching settingRows. The values use
// the text forms shown here. Flags are "on"/"off", unset optional values are "absent" and strings
// are quoted. Sizes are bare numbers, and choices are named values such as "visible" or "default".
const Rows mainWindowRows = {
    {"label", "\"main\""},
    {"create at start-up", "on"},
    {"page", "path \"index.html\""},
    {"user-agent text", "absent"},
    {"drag-and-drop handling", "on"},
    {"centre", "off"},
    {"left position", "absent"},
    {"top position", "absent"},
    {"width", "900"},
    {"height", "700"},
    {"minimum width", "600"},
    {"minimum height", "500"},
    {"maximum width", "absent"},
    {"maximum height", "absent"},
    {"overflow prevention", "absent"},
    {"resizable", "on"},
    {"maximizable", "on"},
    {"minimizable", "on"},
    {"closable", "on"},
    {"title", "\"Quorvin\""},
    {"full screen", "off"},
    {"take focus", "on"},
    {"focusable", "on"},
    {"transparent", "off"},
    {"maximized", "off"},
    {"visible", "on"},
    {"decorations", "on"},
    {"always below", "off"},
    {"always on top", "off"},
    {"on all workspaces", "off"},
    {"content protection", "off"},
    {"skip task bar", "off"},
    {"window class name", "absent"},
    {"theme", "absent"},
    {"title-bar style", "visible"},
    {"title-bar button position", "absent"},
    {"hidden title", "off"},
    {"accept first mouse click", "off"},
    {"tabbing identifier", "absent"},
    {"additional browser arguments", "absent"},
    {"shadow", "on"},
    {"window effects", "absent"},
    {"private browsing", "off"},
    {"parent window", "absent"},
    {"proxy address", "absent"},
    {"zoom hot keys", "off"},
    {"browser extensions", "off"},
    {"secure scheme for application pages", "off"},
    {"developer tools", "absent"},
    {"background colour", "absent"},
    {"background throttling", "absent"},
    {"scripts disabled", "off"},
    {"link preview", "on"},
    {"no input accessory view", "off"},
    {"data directory", "absent"},
    {"data store identifier", "absent"},
    {"scroll-bar style", "default"},
    {"activity name", "absent"},
    {"created-by activity name", "absent"},
    {"requested-by scene identifier", "absent"},
    {"general autofill", "on"},
};

// Later tests read windows.front() without a size check of their own, so they rely on this test's
// rule of exactly one window, labelled "main".
TEST(WindowSettings, TheConfigurationHoldsExactlyTheMainWindow) {
  const auto configuration = buildAppConfiguration();
  ASSERT_EQ(configuration.app.windows.size(), 1u);
  EXPECT_EQ(configuration.app.windows.front().label, "main");
}

// Comparing labels by position makes a failure name the 1-based setting number. Values are
// compared next, using the label as context.
TEST(WindowSettings, EverySettingOfTheMainWindowInOrder) {
  const auto actual = settingRows(buildAppConfiguration().app.windows.front());
  // Both sizes are asserted before the loop. That keeps index i in range for mainWindowRows, so a
  // count mismatch stops the test instead of reading past the table.
  ASSERT_EQ(actual.size(), 61u);
  ASSERT_EQ(mainWindowRows.size(), 61u);
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].first, mainWindowRows[i].first) << "setting " << i + 1;
    EXPECT_EQ(actual[i].second, mainWindowRows[i].second) << actual[i].first;
  }
}

// Only the title, the size and the minimum size differ from what the shell uses by default.
TEST(WindowSettings, TheMainWindowDiffersFromTheDefaultsInFiveSettings) {
  // A value-initialised WindowSettings stands for the shell's defaults. Both lists come from
  // settingRows, so they have the same length and the same label at each index.
  const auto defaults = settingRows(shell::WindowSettings{});
  const auto main = settingRows(buildAppConfiguration().app.windows.front());
  std::vector<std::string_view> differing;
  for (std::size_t i = 0; i < main.size(); ++i)
    if (main[i].second != defaults[i].second) differing.push_back(main[i].first);
  // The expected order is the binding's declaration order: width and height, then the two
  // minimums, then title, which comes later in the record.
  EXPECT_EQ(differing, (std::vector<std::string_view>{"width", "height", "minimum width", "minimum height", "title"}));
}

}  // namespace
}  // namespace quorvin::context
