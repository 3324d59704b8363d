#pragma once

#include <webkit2/webkit2.h>

#include <span>
#include <string_view>

namespace quorvin::shell::gtk {

enum class ScriptFrames { topOnly, all };

// Runs `source` at the start of every document of the frames named, before the page's own scripts.
void addScriptAtDocumentStart(WebKitUserContentManager* manager, const char* source, ScriptFrames frames);

// Freezes Object.prototype in every frame before the page's first script runs, so that no
// script can add to or change what every object inherits.
void addPrototypeFreeze(WebKitUserContentManager* manager);

// Scripts that run at the start of every frame's document, in order, before the page's own.
void addPageScripts(WebKitUserContentManager* manager, std::span<const std::string_view> scripts);

}  // namespace quorvin::shell::gtk
