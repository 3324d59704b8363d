#include "shell/gtk/engine_environment.h"

#include <glib.h>

#include <filesystem>
#include <string_view>

namespace quorvin::shell::gtk {
namespace {

// Measured on 8 cores with no GPU (Xvfb, Mesa's llvmpipe), the page on its game screen, each
// choice against the same build without it, in the same run:
//
// Painting on the CPU (the engine's own switch). Without a GPU the engine paints its tiles through
// GL all the same, that is through llvmpipe, and keeps a GL painting context in the web process
// for it. Painted by the CPU, the tiles are still composited with GL, so the backdrop blurs stay.
//   web process 236 -> 161 MB (PSS), the tree 340 -> 266 MB; start-up 1439 -> 1187 ms (median of
//   8 starts); key press to pixels unchanged (43-48 ms).
// With a GPU the engine's GPU painting is the right path, and it is left alone.
constexpr std::string_view cpuPainting = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// GTK's double buffers in this process's memory rather than in the X server's. The engine's frames
// arrive in shared memory whatever the choice; GTK 3 by default copies each dirty region into a
// pixmap it creates for that frame. An X server without a GPU (Xvfb here) allocates that pixmap in
// fresh pages for every frame of the current mark's blink: in 8 of 10 starts it then kept a core
// busy (90-99 %) while nothing was typed, and key presses took 62-74 ms instead of 42-51 ms.
// With client-side buffers the server stays at 2-3 % and no start was slow. With a GPU the
// server's pixmaps live on the GPU, and GTK's default is left alone.
constexpr std::string_view gtkRendering = "GDK_RENDERING";

// glibc raises its threshold for serving large blocks with mmap each time such a block is freed,
// up to 32 MiB; blocks under the threshold that are freed stay in the heap. The web process keeps
// about 10 MB of freed blocks that way, most in one arena of a drawing thread. Holding the threshold at glibc's own
// starting value gives them back: web process 161 -> 152 MB, key press and start-up unchanged.
// The variable reaches the engine's processes only (this one read its tunables when it started),
// and this one should keep glibc's habit: GTK allocates a double buffer of the whole window for
// every frame, which would then come from fresh pages each time (drawing 8 ms instead of 1 ms).
constexpr std::string_view allocatorTunables = "GLIBC_TUNABLES";
constexpr std::string_view mmapThresholdTunable = "glibc.malloc.mmap_threshold";
constexpr int mmapThresholdBytes = 128 * 1024;

std::string mmapThresholdSetting() { return std::string(mmapThresholdTunable) + "=" + std::to_string(mmapThresholdBytes); }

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
