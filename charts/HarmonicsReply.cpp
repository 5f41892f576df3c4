// The harmonics poll reply: frame check by markers and comma count, and the cut into the harmonics store.
#include "charts/HarmonicsReply.h"

#include <algorithm>

namespace {

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // The length test comes first, so a text shorter than the prefix fails at once.
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    // The length test must stay in front: the sizes are unsigned, so for a text shorter than the
    // suffix the difference would wrap and `substr` would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

// The store holds a whole block of classes 2-4.
int HarmonicsOrderCount(int modelClass) { return modelClass == 1 ? 13 : kHarmStoreOrders; }

std::optional<HarmonicsMarkers> HarmonicsMarkersFor(int modelClass, int element)
{
    // Classes 1 and 2 ignore the element here, so even an out-of-range one gets markers.
    if (modelClass <= 2)
        return HarmonicsMarkers{"V_S", "V_E", "A_S", "A_E"};
    if (element < 0 || element > 2 || (modelClass == 4 && element == 1))
        return std::nullopt;
    // Markers count elements from 1, the index from 0: index 2 gives "V3_S" to "A3_E".
    std::string n = std::to_string(element + 1);
    return HarmonicsMarkers{"V" + n + "_S", "V" + n + "_E", "A" + n + "_S", "A" + n + "_E"};
}

int HarmonicsElementRow(int modelClass, int waveElement) { return modelClass <= 2 ? 0 : waveElement; }

HarmonicsCheck CheckHarmonicsReply(std::string_view reply, int modelClass, int waveElement,
                                   HarmonicsFields* fields)
{
    // Without markers there is nothing to check against. The element that class 4 lacks is
    // ignored, while an index out of range counts as a rejection.
    std::optional<HarmonicsMarkers> markers = HarmonicsMarkersFor(modelClass, waveElement);
    if (!markers)
        return modelClass == 4 && waveElement == 1 ? HarmonicsCheck::Ignored : HarmonicsCheck::Rejected;

    const std::size_t n = static_cast<std::size_t>(HarmonicsOrderCount(modelClass));
    // This count guarantees exactly 2n pieces below, so the fixed indexes into `cut` exist. Class
    // 1 needs 25 commas for 26 fields, the other classes 101 commas for 102 fields; an empty reply
    // fails here.
    if (static_cast<std::size_t>(std::count(reply.begin(), reply.end(), ',')) != 2 * n - 1)
        return HarmonicsCheck::Rejected;

    // The pieces are views into `reply`; text is copied only when `fields` is filled.
    std::vector<std::string_view> cut;
    cut.reserve(2 * n);
    std::size_t start = 0;
    for (std::size_t comma = reply.find(','); comma != std::string_view::npos;
         comma = reply.find(',', start)) {
        cut.push_back(reply.substr(start, comma - start));
        start = comma + 1;
    }
    // The loop ends at the last comma, so the piece behind it is added here.
    cut.push_back(reply.substr(start));

    // Markers contain no comma, so "just before the N-th comma" is the end of field N.
    std::string_view& first = cut[0];
    // With n at least 13 these are four different fields, so no field loses both a start and an
    // end marker. The references hold because `cut` no longer grows.
    std::string_view& voltLast = cut[n - 1];
    std::string_view& currentFirst = cut[n];
    std::string_view& last = cut[2 * n - 1];
    if (!StartsWith(first, markers->VoltStart) || !EndsWith(voltLast, markers->VoltEnd) ||
        !StartsWith(currentFirst, markers->CurrentStart) || !EndsWith(last, markers->CurrentEnd))
        return HarmonicsCheck::Rejected;

    // Cutting is allowed only after all four markers matched, since removing more characters than
    // a view holds is undefined. "V_S1.5" becomes "1.5".
    first.remove_prefix(markers->VoltStart.size());
    voltLast.remove_suffix(markers->VoltEnd.size());
    currentFirst.remove_prefix(markers->CurrentStart.size());
    last.remove_suffix(markers->CurrentEnd.size());

    // A null `fields` asks for the check alone.
    if (fields) {
        fields->Volt.assign(cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(n));
        fields->Current.assign(cut.begin() + static_cast<std::ptrdiff_t>(n), cut.end());
    }
    return HarmonicsCheck::Accepted;
}

HarmonicsCheck StoreHarmonicsReply(std::string_view reply, int modelClass, int waveElement,
                                   HarmonicsStoreView store)
{
    HarmonicsFields fields;
    // The reply is cut into a local first, so a rejected or ignored one leaves the store
    // untouched.
    HarmonicsCheck check = CheckHarmonicsReply(reply, modelClass, waveElement, &fields);
    if (check != HarmonicsCheck::Accepted)
        return check;
    int row = HarmonicsElementRow(modelClass, waveElement);
    if (row < 0 || row >= kHarmElementCount)
        return HarmonicsCheck::Rejected;
    std::span<std::string> volt = store.VoltText[row];
    std::span<std::string> current = store.CurrentText[row];
    for (std::size_t k = 0; k < fields.Volt.size() && k < volt.size(); ++k)
        volt[k] = std::move(fields.Volt[k]);
    for (std::size_t k = 0; k < fields.Current.size() && k < current.size(); ++k)
        current[k] = std::move(fields.Current[k]);
    return HarmonicsCheck::Accepted;
}
