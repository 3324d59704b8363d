// The cost of serving the page: get of all four files from the embedded table, beside a plain
// copy of the same decoded bytes (what serving uncompressed constant data would cost).

#include <benchmark/benchmark.h>

#include <cstring>

#include "context/asset_table.h"

namespace {

using quorvin::context::AssetTable;

void GetAllFourFiles(benchmark::State& state) {
  const auto table = AssetTable::embedded();
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& entry : table.entries()) {
      auto file = table.get(entry.key);
      bytes += file->size();
      benchmark::DoNotOptimize(file->data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(GetAllFourFiles)->Unit(benchmark::kMicrosecond);

void CopyAllFourPlainFiles(benchmark::State& state) {
  const auto table = AssetTable::embedded();
  std::vector<std::vector<std::byte>> plain;
  for (const auto& entry : table.entries()) plain.push_back(*table.get(entry.key));
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& file : plain) {
      std::vector<std::byte> copy(file.size());
      std::memcpy(copy.data(), file.data(), file.size());
      bytes += copy.size();
      benchmark::DoNotOptimize(copy.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(CopyAllFourPlainFiles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
