// Visible-row lookups of the table over 1,000,000 rows of varying height, one lookup per
// scroll step, against std::upper_bound / std::lower_bound over prefix sums of the same rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "gui3/controls/Table.h"
#include "gui3/controls/TableViewModel.h"
#include "gui3/core/Widget.h"

namespace {

constexpr unsigned int rowCount = 1000000;
constexpr float viewHeight = 600.f;

// Rows 2 to 30 pixels high; tops are float prefix sums, heights their differences, so that
// a row's bottom is exactly the next row's top.
class PrefixSumModel : public gui3::TableViewModel {
public:
    PrefixSumModel() {
        std::mt19937 random(1234);
        std::uniform_int_distribution<int> height(2, 30);
        tops.reserve(rowCount + 1);
        double y = 0;
        tops.push_back(0.f);
        for (unsigned int i = 0; i < rowCount; ++i) {
            y += height(random);
            tops.push_back(static_cast<float>(y));
        }
    }

    unsigned int getColumnCount() const override { return 1; }
    unsigned int getRowCount() const override { return rowCount; }
    float getRowYPosition(unsigned int row) const override {
        ++queries;
        return row < rowCount ? tops[row] : tops.back() + static_cast<float>(row - rowCount) * 16.f;
    }
    float getRowHeight(unsigned int row) const override {
        ++queries;
        return row < rowCount ? tops[row + 1] - tops[row] : 16.f;
    }
    std::shared_ptr<gui3::Widget> generateRow(unsigned int, bool) override { return nullptr; }

    float getListHeight() const { return tops.back(); }

    std::vector<float> tops;
    mutable std::int64_t queries = 0;
};

struct Fixture {
    Fixture() : model(std::make_shared<PrefixSumModel>()) { table.setViewModel(model); }

    // Scroll offsets: steps of the given size through the whole list, or random jumps for step 0.
    std::vector<float> offsets(int step) const {
        std::vector<float> result;
        const float last = model->getListHeight() - viewHeight;
        if (step == 0) {
            std::mt19937 random(99);
            std::uniform_real_distribution<float> place(0.f, last);
            for (int i = 0; i < 4096; ++i) result.push_back(std::round(place(random)));
        } else {
            for (double y = 0; y <= last; y += step) result.push_back(static_cast<float>(y));
        }
        return result;
    }

    std::shared_ptr<PrefixSumModel> model;
    gui3::Table table;
};

gui3::Table::Range<unsigned int> baseline(const std::vector<float>& tops, float a, float b) {
    // Rows with bottom > a and top < b; bottoms are tops shifted by one.
    const auto first = std::upper_bound(tops.begin() + 1, tops.end(), a) - (tops.begin() + 1);
    const auto end = std::lower_bound(tops.begin(), tops.end() - 1, b) - tops.begin();
    return {static_cast<unsigned int>(first), static_cast<unsigned int>(std::max(first, end))};
}

// Both answer the same for every offset used.
bool agree(const Fixture& f) {
    for (int step : {40, 5000, 0}) {
        for (float a : f.offsets(step)) {
            if (!(f.table.locateVisibleRowRange({a, a + viewHeight}) ==
                  baseline(f.model->tops, a, a + viewHeight)))
                return false;
        }
    }
    return true;
}

Fixture& fixture() {
    static Fixture instance;
    // Numbers of a search that gives other rows than the baseline would mean nothing.
    static const bool checked = agree(instance);
    if (!checked) std::abort();
    return instance;
}

// Runs one lookup per scroll step over the offsets of the step size in range(0); the lookup
// takes the visible span and the previous result.
template <typename Lookup>
void scroll(benchmark::State& state, Lookup lookup) {
    Fixture& f = fixture();
    const std::vector<float> offsets = f.offsets(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    gui3::Table::Range<unsigned int> rows;
    std::int64_t shown = 0;
    f.model->queries = 0;
    for (auto _ : state) {
        const float a = offsets[i];
        i = i + 1 == offsets.size() ? 0 : i + 1;
        rows = lookup(f, gui3::Table::Range<float>{a, a + viewHeight}, rows);
        shown += rows.end - rows.start;
    }
    const auto lookups = static_cast<double>(state.iterations());
    state.counters["queries/lookup"] = static_cast<double>(f.model->queries) / lookups;
    state.counters["rows/lookup"] = static_cast<double>(shown) / lookups;
}

using Rows = gui3::Table::Range<unsigned int>;
using Span = gui3::Table::Range<float>;

// As the table scrolls: the previous range's middle row is the hint.
void BM_TableLookupWithHint(benchmark::State& state) {
    scroll(state, [](Fixture& f, Span span, Rows previous) {
        return f.table.locateVisibleRowRange(span, previous.start + (previous.end - previous.start) / 2);
    });
}

// The interpolating search alone, from no previous range.
void BM_TableLookupWithoutHint(benchmark::State& state) {
    scroll(state, [](Fixture& f, Span span, Rows) { return f.table.locateVisibleRowRange(span); });
}

void BM_PrefixSumUpperBound(benchmark::State& state) {
    scroll(state, [](Fixture& f, Span span, Rows) { return baseline(f.model->tops, span.start, span.end); });
    // Two binary searches over the n + 1 prefix sums, instead of model queries.
    state.counters["queries/lookup"] = 2 * std::ceil(std::log2(static_cast<double>(rowCount + 1)));
}

// Step 40: wheel notches; 5000: long drags; 0: random jumps anywhere in the list.
BENCHMARK(BM_TableLookupWithHint)->Arg(40)->Arg(5000)->Arg(0);
BENCHMARK(BM_TableLookupWithoutHint)->Arg(40)->Arg(5000)->Arg(0);
BENCHMARK(BM_PrefixSumUpperBound)->Arg(40)->Arg(5000)->Arg(0);

}  // namespace
