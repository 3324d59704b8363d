#include "shell/gtk/page_scripts.h"

#include <memory>
#include <string>

namespace quorvin::shell::gtk {
namespace {

struct UserScriptUnref {
  void operator()(WebKitUserScript* script) const noexcept { webkit_user_script_unref(script); }
};

void addAtDocumentStart(WebKitUserContentManager* manager, const char* source) {
  const std::unique_ptr<WebKitUserScript, UserScriptUnref> script(
      webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                             nullptr, nullptr));
  webkit_user_content_manager_add_script(manager, script.get());
}

}  // namespace

void addPrototypeFreeze(WebKitUserContentManager* manager) {
  addAtDocumentStart(manager, "Object.freeze(Object.prototype);");
}

void addPageScripts(WebKitUserContentManager* manager, std::span<const std::string_view> scripts) {
  for (const auto script : scripts) addAtDocumentStart(manager, std::string(script).c_str());
}

}  // namespace quorvin::shell::gtk
