#pragma once

#include <span>

#include "shell/asset_provider.h"

// The page files as the build embedded them (generated).
namespace quorvin::context::embedded {

std::span<const shell::AssetEntry> assetEntries();
std::span<const shell::SourceHash> globalScriptHashes();

}  // namespace quorvin::context::embedded
