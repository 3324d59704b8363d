/*
 * Compresses each test page with Brotli when constructed, then builds one asset entry per page
 * that pairs its key with its compressed stream, in file order. table() hands those entries out.
 */
#include "tests/support/compressed_assets.h"

#include <brotli/encode.h>

#include <cstdint>
#include <stdexcept>

namespace quorvin::tests {
namespace {

std::vector<std::byte> compress(const std::string& bytes) {
  // The buffer starts at the encoder's worst-case size for this input. size goes in as the
  // capacity and comes back as the count of bytes written, which the buffer is then cut to.
  std::vector<std::byte> stream(BrotliEncoderMaxCompressedSize(bytes.size()));
  std::size_t size = stream.size();
  if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<std::uint8_t*>(stream.data())))
    throw std::runtime_error("the Brotli encoder failed");
  stream.resize(size);
  return stream;
}

}  // namespace

CompressedAssets::CompressedAssets(std::vector<PageFile> files) : files_(std::move(files)) {
  // Index i of streams_ belongs to index i of files_, and the entry loop below relies on that
  // pairing.
  streams_.reserve(files_.size());
  for (const auto& file : files_) streams_.push_back(compress(file.bytes));
  // Built last: the entries refer into both lists, which no longer grow.
  for (std::size_t index = 0; index < files_.size(); ++index)
    entries_.push_back(shell::AssetEntry{files_[index].key, streams_[index]});
}

}  // namespace quorvin::tests
