#include "shell/gtk/engine_environment.h"

#include <glib.h>

#include <filesystem>
#include <string_view>

namespace quorvin::shell::gtk {
namespace {

// Without a GPU, the engine paints its tiles on the CPU (still composited with GL, so the blurs
// stay) instead of through a software GL context, and GTK keeps its frame buffers in this process
// rather than in an X server pixmap made anew for every frame. Figures: bench/PERFORMANCE.md.
constexpr std::string_view cpuPainting = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";
constexpr std::string_view gtkRendering = "GDK_RENDERING";

// glibc's threshold for serving large blocks with mmap, held at its starting value so that the
// engine's processes give freed blocks back. Only they see it: this process read its tunables at
// start, and GTK's per-frame window buffer should keep coming from the heap here.
constexpr std::string_view allocatorTunables = "GLIBC_TUNABLES";
constexpr std::string_view mmapThresholdTunable = "glibc.malloc.mmap_threshold";
constexpr int mmapThresholdBytes = 128 * 1024;

std::string mmapThresholdSetting() {
  return std::string(mmapThresholdTunable) + "=" + std::to_string(mmapThresholdBytes);
}

bool isSet(const char* value) { return value && *value; }

}  // namespace

// The engine renders on a GPU through a DRM render node, whichever display GTK uses; without one
// its GL is Mesa's software rasteriser.
Graphics detectGraphics() {
  // Never throws: a directory that cannot be read counts as no GPU.
  std::error_code error;
  for (std::filesystem::directory_iterator entry("/dev/dri", error), end; !error && entry != end;
       entry.increment(error))
    if (entry->path().filename().string().starts_with("renderD")) return Graphics::gpu;
  return Graphics::softwareOnly;
}

std::vector<EnvironmentVariable> chooseEngineEnvironment(Graphics graphics, const EnvironmentLookup& lookup) {
  std::vector<EnvironmentVariable> chosen;
  if (graphics == Graphics::softwareOnly) {
    if (!isSet(lookup(cpuPainting.data()))) chosen.push_back({std::string(cpuPainting), "1"});
    if (!isSet(lookup(gtkRendering.data()))) chosen.push_back({std::string(gtkRendering), "image"});
  }
  const char* tunables = lookup(allocatorTunables.data());
  if (!isSet(tunables))
    chosen.push_back({std::string(allocatorTunables), mmapThresholdSetting()});
  else if (!std::string_view(tunables).contains(mmapThresholdTunable))
    chosen.push_back({std::string(allocatorTunables), std::string(tunables) + ":" + mmapThresholdSetting()});
  return chosen;
}

void applyEngineEnvironment() {
  for (const auto& variable : chooseEngineEnvironment(detectGraphics(), g_getenv))
    g_setenv(variable.name.c_str(), variable.value.c_str(), TRUE);
}

}  // namespace quorvin::shell::gtk
