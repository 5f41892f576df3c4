// The ":NUMERIC:VALUE?" reply into the value store: every field through the formatter of its item,
// maximum, minimum, the test report average, the trend units and the integration time.
//
// Input: model class (0-3 for 1-4), run flags (bits: measuring, first reply pending, test report
// mode, trend auto, sampling, report averaging, report first sample), THD mode (0-2), current input
// (0-2), the readings every test report sum holds already, row count, one code choice per row, then the
// replies of successive polls, one per line.
#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "FuzzLists.h"
#include "FuzzTarget.h"
#include "measure/ItemCodes.h"
#include "measure/NumericValue.h"

namespace {

constexpr int kListRowLimit = 10;

} // namespace

TESSIVAR_FUZZ_TARGET(numeric_value)
{
    FuzzInput in(data, size);
    const int modelClass = 1 + in.Choice(4);
    const std::uint8_t flags = in.Byte();
    NumericValueState state;
    state.ModelClass = modelClass;
    state.Measuring = flags & 1;
    state.FirstReplyPending = flags & 2;
    state.TestReportMode = flags & 4;
    state.TrendAuto = flags & 8;
    state.SamplingMethod = (flags & 16) ? 1 : 0;
    state.ReportAveraging = flags & 32;
    state.ReportFirstSample = flags & 64;
    state.SentThdMode = in.Choice(3);
    state.CurrentInput = modelClass == 1 ? 0 : in.Choice(3);
    const unsigned heldReadings = in.Byte();

    static const std::array<std::vector<int>, 4> rowCodes{FuzzRowCodes(1), FuzzRowCodes(2), FuzzRowCodes(3),
                                                          FuzzRowCodes(4)};
    const std::vector<int>& choices = rowCodes[static_cast<std::size_t>(modelClass - 1)];
    std::vector<int> rows(static_cast<std::size_t>(1 + in.Choice(kListRowLimit)));
    for (int& code : rows)
        code = in.Pick(std::span<const int>(choices));

    const std::vector<int> list = FuzzNumericItemList(modelClass, state.Measuring, flags & 128, rows);

    auto store = std::make_unique<TItemStore<kItemStoreSize>>();
    auto store2 = std::make_unique<TItemStore<kItemStoreSize2>>();
    // The window's test report sums (`ReportStats`, `ReportStats2`).
    std::array<double, kItemStoreSize> sum{};
    std::array<int, kItemStoreSize> sumExp{};
    std::array<unsigned, kItemStoreSize> count{};
    std::array<double, kReportSumSize2> sum2{};
    std::array<int, kReportSumSize2> sumExp2{};
    std::array<unsigned, kReportSumSize2> count2{};
    count.fill(heldReadings);
    count2.fill(heldReadings);
    std::array<std::array<std::string, 3>, 3> trendUnits;
    unsigned elapsed = 0;

    NumericValueTargets targets;
    targets.Store = modelClass == 1 ? store->View() : store2->View();
    if (modelClass == 1)
        targets.Report = {sum, sumExp, count};
    else if (modelClass == 2)
        targets.Report = {sum2, sumExp2, count2};
    targets.IntegElapsedSeconds = &elapsed;
    for (int quantity = 0; quantity < 3; ++quantity)
        targets.TrendUnitText[quantity] = trendUnits[static_cast<std::size_t>(quantity)];

    for (const std::string& reply : FuzzSplit(in.Rest(), '\n')) {
        StoreNumericReply(state, targets, list, reply);
        state.FirstReplyPending = false;
    }
}
