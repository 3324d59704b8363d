/*
 * Registers user scripts that WebKit injects at document start, in the top frame only or in all
 * frames. The prototype freeze and the page scripts both go to all frames.
 */
#include "shell/gtk/page_scripts.h"

#include <string>

namespace quorvin::shell::gtk {

void addScriptAtDocumentStart(WebKitUserContentManager* manager, const char* source, ScriptFrames frames) {
  g_autoptr(WebKitUserScript) script = webkit_user_script_new(
      source,
      frames == ScriptFrames::all ? WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES : WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
}

void addPrototypeFreeze(WebKitUserContentManager* manager) {
  addScriptAtDocumentStart(manager, "Object.freeze(Object.prototype);", ScriptFrames::all);
}

void addPageScripts(WebKitUserContentManager* manager, std::span<const std::string_view> scripts) {
  // A string_view need not end in a null, so each one is copied to a std::string for the C call.
  for (const auto script : scripts) addScriptAtDocumentStart(manager, std::string(script).c_str(), ScriptFrames::all);
}

}  // namespace quorvin::shell::gtk
