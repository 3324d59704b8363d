#include "shell/gtk/render_settings.h"

#include <string_view>

namespace quorvin::shell::gtk {
namespace {

// Measured on 8 cores with no GPU (Xvfb, Mesa's llvmpipe), the page on its game screen, key press
// to changed pixels in the text box (bench/keypress), medians:
//
//   engine defaults                                   66-80 ms, 140-290 ms when the machine is busy
//   hardware acceleration "never"                     15-17 ms, but no backdrop filter is drawn: the
//                                                     panel and the results overlay lose their blur
//   damage tracking on (chosen)                       44-48 ms; 0.40-0.66 of the defaults in the same run
//   damage tracking + any of: unified damage off,
//   forced compositing off, threaded scrolling off,
//   60 fps preference off                             44-47 ms, no better than damage tracking alone
//
// The cost of the defaults is the compositor drawing the whole page again on every frame of the
// current mark's endless blink, blurs included: the web process keeps about 6.5 cores busy with
// llvmpipe while nothing is typed, and a key press waits behind those frames. With damage
// tracking the compositor draws only what changed (0.7 core at rest). What remains is the
// composited pipeline: the page's update waits for the engine's next 60 Hz tick, a frame with typed
// text costs llvmpipe 15-20 ms against 1-4 ms for a frame of the blink, and the window draws it; the
// window's share is cut in prompt_drawing.cpp, the painting in engine_environment.cpp.
//
// Memory and start-up do not move with these choices (the tree's pages: 355-357 MB against 362 MB
// with the defaults; start-up within the run-to-run spread). The composited path holds most of it on
// this machine (llvmpipe's LLVM code, a GL context for painting, which CPU painting removes); with
// acceleration "never" the tree takes 228 MB, which again would cost the blurs.
//
// Compositing stays on: the backdrop filters exist only there. Damage tracking changes how much
// is drawn, not what, so it is chosen whatever the machine: with a GPU it saves GPU work the same
// way (only the software path could be measured here). The look tests (tests/look) compare every
// screen with the engine's default drawing and check that both blurs show.

constexpr std::string_view damageTrackingFeature = "UseDamagingInformationForCompositing";

// Engines that do not know a feature leave the view as it is.
void enableFeature(WebKitSettings* settings, std::string_view identifier) {
  g_autoptr(WebKitFeatureList) features = webkit_settings_get_all_features();
  for (gsize index = 0; index < webkit_feature_list_get_length(features); ++index) {
    WebKitFeature* feature = webkit_feature_list_get(features, index);
    if (identifier == webkit_feature_get_identifier(feature)) {
      webkit_settings_set_feature_enabled(settings, feature, TRUE);
      return;
    }
  }
}

}  // namespace

void applyRenderSettings(WebKitSettings* settings) {
  // The default today, stated because the page's look depends on it.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
  enableFeature(settings, damageTrackingFeature);
}

}  // namespace quorvin::shell::gtk
