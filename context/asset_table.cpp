/*
 * Serves page files from a table of Brotli-compressed entries. get finds an entry by exact key
 * with a linear search and decodes it whole on each call. It returns nothing for an unknown key or
 * for a stream that fails to decode. scriptHashes joins the hashes that apply to every page with
 * those listed for one HTML key.
 */
#include "context/asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace quorvin::context {
namespace {

using Decoder = std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)>;

// The whole stream decoded, or nothing: a damaged or truncated stream never yields a partial file.
std::optional<std::vector<std::byte>> decompress(std::span<const std::byte> stream) {
  const Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return std::nullopt;

  // The buffer starts at the compressed size, at least one byte, and doubles whenever the decoder
  // asks for more room: a 10-byte stream grows to 20, then 40, until it fits.
  std::vector<std::byte> output(std::max<std::size_t>(stream.size(), 1));
  auto nextIn = reinterpret_cast<const std::uint8_t*>(stream.data());
  std::size_t availableIn = stream.size();
  std::size_t produced = 0;
  for (;;) {
    // This pointer is recomputed on each pass because the resize below can move the buffer.
    auto nextOut = reinterpret_cast<std::uint8_t*>(output.data() + produced);
    std::size_t availableOut = output.size() - produced;
    const auto result =
        BrotliDecoderDecompressStream(decoder.get(), &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
    // produced is worked out from the space left, so it stays correct after a resize that moves
    // the data.
    produced = output.size() - availableOut;
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        if (availableIn != 0) return std::nullopt;  // bytes after the end of the stream
        output.resize(produced);
        return output;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        output.resize(output.size() * 2);
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // truncated
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

}  // namespace

std::optional<std::vector<std::byte>> AssetTable::get(std::string_view key) const {
  const auto entry = std::ranges::find(assetMap_, key, &shell::AssetEntry::key);
  if (entry == assetMap_.end()) return std::nullopt;
  return decompress(entry->stored);
}

std::vector<shell::SourceHash> AssetTable::scriptHashes(std::string_view htmlKey) const {
  // Global hashes come first, then the page's own; a key that is not listed yields only the global
  // ones.
  std::vector<shell::SourceHash> hashes(globalHashes_.begin(), globalHashes_.end());
  if (const auto page = std::ranges::find(pageHashes_, htmlKey, &PageHashes::key); page != pageHashes_.end())
    hashes.insert(hashes.end(), page->hashes.begin(), page->hashes.end());
  return hashes;
}

}  // namespace quorvin::context
