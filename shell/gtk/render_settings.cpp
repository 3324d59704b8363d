#include "shell/gtk/render_settings.h"

#include <string_view>

namespace quorvin::shell::gtk {
namespace {

// Compositing stays on, as the page's backdrop blurs exist only there. Damage tracking makes the
// compositor draw only what changed instead of the whole page, blurs included, on every frame of
// the blinking mark. Figures: bench/PERFORMANCE.md.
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
