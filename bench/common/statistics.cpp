/*
 * Sorts its own copy of the sample and reads off the minimum, median, nearest-rank 95th percentile
 * and maximum.
 */
#include "bench/common/statistics.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quorvin::bench {

Summary summarize(std::vector<double> sample) {
  if (sample.empty()) throw std::runtime_error("no measurement to summarise");
  std::ranges::sort(sample);
  const std::size_t count = sample.size();
  // An even count averages the two middle values: for 4 values, the 2nd and 3rd.
  const double median = count % 2 ? sample[count / 2] : (sample[count / 2 - 1] + sample[count / 2]) / 2;
  // E.g. 20 values give rank 19, so sample[18]; a single value gives rank 1, so sample[0].
  const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(count)));
  return Summary{sample.front(), median, sample[std::max<std::size_t>(rank, 1) - 1], sample.back()};
}

}  // namespace quorvin::bench
