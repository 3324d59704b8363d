#pragma once

#include <vector>

namespace quorvin::bench {

struct Summary {
  double minimum = 0;
  double median = 0;
  double p95 = 0;
  double maximum = 0;
};

// Order statistics of a non-empty sample (nearest rank for the 95th percentile).
Summary summarize(std::vector<double> sample);

}  // namespace quorvin::bench
