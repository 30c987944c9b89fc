// Summaries of repeated measurements: median, p90, p99 and maximum by nearest rank.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace bench {

// Collects measurements and computes nearest-rank percentiles from a sorted copy, so each query
// costs a sort and an empty set gives 0.
class Samples {
public:
    void Add(double value) { values_.push_back(value); }
    std::size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    double Percentile(double p) const {
        if (values_.empty()) return 0;
        std::vector<double> sorted = values_;
        std::sort(sorted.begin(), sorted.end());
        // With five samples, the median is ceil(2.5) = rank 3, index 2 after sorting.
        auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
        // The clamp keeps p = 0 at the smallest sample instead of stepping before the first.
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    }
    double Median() const { return Percentile(0.5); }
    double Max() const { return Percentile(1.0); }
    double Sum() const {
        double sum = 0;
        for (double v : values_) sum += v;
        return sum;
    }

private:
    std::vector<double> values_;
};

}  // namespace bench
