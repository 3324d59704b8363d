/*
 * Collects, in a fixed order, a readable name for each window setting that asks for something
 * other than the shell's default. An empty result means none of the checked settings asks for
 * anything this backend cannot do.
 */
#include "shell/gtk/unhonoured_settings.h"

namespace quorvin::shell::gtk {

std::vector<std::string_view> unhonouredSettings(const WindowSettings& window) {
  std::vector<std::string_view> names;
  // Adds the name only when its condition holds, so each check stays a single line.
  const auto note = [&](bool asked, std::string_view name) {
    if (asked) names.push_back(name);
  };
  note(window.contentProtection, "content protection");
  note(window.titleBarStyle != TitleBarStyle::visible, "title-bar style");
  note(window.titleBarButtonPosition.has_value(), "title-bar button position");
  note(window.hiddenTitle, "hidden title");
  note(window.acceptFirstMouseClick, "accept first mouse click");
  note(window.tabbingIdentifier.has_value(), "tabbing identifier");
  note(window.additionalBrowserArguments.has_value(), "additional browser arguments");
  // Here the asked-for value is false: only a window without a shadow is noted.
  note(!window.shadow, "shadow");
  note(window.windowEffects.has_value(), "window effects");
  note(window.browserExtensions, "browser extensions");
  note(window.secureSchemeForAppPages, "secure scheme for application pages");
  note(window.backgroundThrottling.has_value(), "background throttling");
  note(window.scrollBarStyle != ScrollBarStyle::standard, "scroll-bar style");
  note(window.activityName.has_value(), "activity name");
  note(window.createdByActivityName.has_value(), "created-by activity name");
  note(window.requestedBySceneIdentifier.has_value(), "requested-by scene identifier");
  // Noted only when exactly one of left and top is given; for example, left 10 with no top is
  // listed, while both or neither pass.
  note(window.left.has_value() != window.top.has_value(), "left and top position, given only one");
  return names;
}

}  // namespace quorvin::shell::gtk
