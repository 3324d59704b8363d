// The table's get on damaged and arbitrary Brotli streams: either the whole file or nothing.
#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "context/asset_table.h"
#include "fuzz/fuzz_check.h"

namespace {

// Streams that decode to more than this are skipped: get has no limit of its own (its streams
// are the program's own), and a few bytes of Brotli can ask for gigabytes.
constexpr std::size_t decodedSizeLimit = 16 * 1024 * 1024;

using Decoder = std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)>;

// How many bytes the stream decodes to, counted up to the limit, into a scratch buffer.
std::optional<std::size_t> boundedDecodedSize(const std::uint8_t* data, std::size_t size) {
  const Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  std::array<std::uint8_t, 65536> scratch;
  std::size_t availableIn = size;
  std::size_t total = 0;
  for (;;) {
    std::uint8_t* nextOut = scratch.data();
    std::size_t availableOut = scratch.size();
    const auto result =
        BrotliDecoderDecompressStream(decoder.get(), &availableIn, &data, &availableOut, &nextOut, nullptr);
    total += scratch.size() - availableOut;
    if (total > decodedSizeLimit) return std::nullopt;
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return total;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decodedSize = boundedDecodedSize(data, size);
  if (!decodedSize) return 0;

  const std::span<const std::byte> stream(reinterpret_cast<const std::byte*>(data), size);
  const quorvin::shell::AssetEntry entries[] = {{"/index.html", stream}, {"/style.css", stream.first(size / 2)}};
  const quorvin::context::AssetTable table(entries, {});

  FUZZ_CHECK(!table.get("/missing.js").has_value());
  FUZZ_CHECK(!table.get("index.html").has_value());

  const auto got = table.get("/index.html");
  if (!got) return 0;

  // What the library's one-shot decoder makes of the same stream; one spare byte shows a longer result.
  std::vector<std::uint8_t> reference(got->size() + 1);
  std::size_t referenceSize = reference.size();
  const auto result = BrotliDecoderDecompress(size, data, &referenceSize, reference.data());
  FUZZ_CHECK(result == BROTLI_DECODER_RESULT_SUCCESS);
  FUZZ_CHECK(referenceSize == got->size());
  FUZZ_CHECK(std::equal(got->begin(), got->end(), reinterpret_cast<const std::byte*>(reference.data())));

  // A second get gives the same bytes again.
  FUZZ_CHECK(table.get("/index.html") == got);
  return 0;
}
