/*
 * Builds the built-in asset table from the generated entries and global hashes, with no per-page
 * hashes.
 */
#include "context/asset_table.h"
#include "context/embedded_assets.h"

namespace quorvin::context {

AssetTable AssetTable::embedded() noexcept {
  return AssetTable(embedded::assetEntries(), embedded::globalScriptHashes());
}

}  // namespace quorvin::context
