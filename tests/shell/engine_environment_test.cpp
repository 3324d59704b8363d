/*
 * Checks chooseEngineEnvironment, which returns the variables to set from the graphics kind and a
 * lookup of the current environment. For software-only graphics it asks for CPU painting and image
 * rendering. In each case it adds an mmap threshold to GLIBC_TUNABLES unless the user already set
 * one. Empty values count as unset.
 */
#include "shell/gtk/engine_environment.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quorvin::shell::gtk {
namespace {

using Variables = std::map<std::string, std::string>;

// Keeps only what the function chose to set; a name absent from current looks up as nullptr, like
// an unset variable.
Variables chosen(Graphics graphics, const Variables& current) {
  const auto lookup = [&](const char* name) -> const char* {
    const auto found = current.find(name);
    return found == current.end() ? nullptr : found->second.c_str();
  };
  Variables set;
  for (auto& variable : chooseEngineEnvironment(graphics, lookup)) set[variable.name] = variable.value;
  return set;
}

TEST(EngineEnvironment, ChoosesByTheGraphicsAndLeavesTheUsersChoicesAlone) {
  const std::string threshold = "glibc.malloc.mmap_threshold=131072";
  struct Case {
    const char* what;
    Graphics graphics;
    Variables current;
    Variables expected;
  };
  // Existing tunables are kept and the threshold is joined after a colon, so
  // "glibc.malloc.tcache_count=0" becomes
  // "glibc.malloc.tcache_count=0:glibc.malloc.mmap_threshold=131072"; a user's own threshold of
  // 4096 leaves nothing to set.
  const Case cases[] = {
      {"software only, nothing set",
       Graphics::softwareOnly,
       {},
       {{"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1"}, {"GDK_RENDERING", "image"}, {"GLIBC_TUNABLES", threshold}}},
      {"a GPU: the engine's and GTK's defaults", Graphics::gpu, {}, {{"GLIBC_TUNABLES", threshold}}},
      {"the user's painting and rendering choices",
       Graphics::softwareOnly,
       {{"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "0"}, {"GDK_RENDERING", "similar"}},
       {{"GLIBC_TUNABLES", threshold}}},
      {"empty values count as unset",
       Graphics::softwareOnly,
       {{"WEBKIT_SKIA_ENABLE_CPU_RENDERING", ""}, {"GDK_RENDERING", ""}, {"GLIBC_TUNABLES", ""}},
       {{"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1"}, {"GDK_RENDERING", "image"}, {"GLIBC_TUNABLES", threshold}}},
      {"other tunables are kept",
       Graphics::gpu,
       {{"GLIBC_TUNABLES", "glibc.malloc.tcache_count=0"}},
       {{"GLIBC_TUNABLES", "glibc.malloc.tcache_count=0:" + threshold}}},
      {"the user's own threshold", Graphics::gpu, {{"GLIBC_TUNABLES", "glibc.malloc.mmap_threshold=4096"}}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(chosen(c.graphics, c.current), c.expected) << c.what;
}

}  // namespace
}  // namespace quorvin::shell::gtk
