#pragma once

#include <span>
#include <string>

#include "shell/asset_provider.h"
#include "shell/configuration/security_settings.h"

namespace quorvin::shell {

// The Content-Security-Policy header value for one HTML page: the configured directives, each
// followed by its sources, separated by "; ". The page's hash sources are appended to the
// "script-src" (script hashes) and "style-src" (style hashes) directives where the policy has
// them, unless modification is off for that directive, so that the page's own scripts and
// styles stay allowed.
std::string policyHeaderValue(const ContentSecurityPolicy& policy, const AssetPolicyModificationOff& modificationOff,
                              std::span<const SourceHash> pageHashes);

}  // namespace quorvin::shell
