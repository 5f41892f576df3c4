// The numeric item list: which items the instrument returns, as last sent, and the check of its header names.
#include "measure/NumericItemList.h"

#include <algorithm>

#include "measure/ItemCodes.h"

namespace {

// Element parts whose items the builders add: class 3 all three elements, class 4 elements 1 and 3.
std::vector<int> ElementParts(int modelClass)
{
    if (modelClass == 3)
        return {0, 1, 2};
    if (modelClass == 4)
        return {0, 2};
    return {0};
}

void AddForParts(std::vector<int>& codes, std::initializer_list<int> functions, const std::vector<int>& parts)
{
    for (int part : parts)
        for (int function : functions)
            codes.push_back(ItemCodeOf(function, part));
}

void Append(std::vector<int>& to, const std::vector<int>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

NumericItemSet ChooseNumericItemSet(int modelClass, const NumericItemRunFlags& flags, bool integItemSetSent)
{
    // The class groups differ while an integration is stopping during a measuring run: classes 1
    // and 2 then get Combined, classes 3 and 4 ListRun. While integrating without stopping, both
    // groups get Combined.
    bool listRun = modelClass <= 2 ? flags.Measuring && !flags.Integrating && !flags.IntegStopping
                                   : flags.Measuring && (flags.IntegStopping ||
                                                         (!flags.Integrating && !flags.IntegStopping));
    if (listRun)
        return NumericItemSet::ListRun;
    // Without a measuring run the flag left by the last build decides: clear gives Integration,
    // set gives Combined. MeasItemStopBtnClick clears it when pressed while an integration is
    // stopping.
    if (!flags.Measuring && !integItemSetSent)
        return NumericItemSet::Integration;
    return NumericItemSet::Combined;
}

std::vector<int> FixedItemCodes(int modelClass)
{
    if (modelClass == 1)
        return {kCodeU, kCodeI, 6};
    std::vector<int> codes;
    AddForParts(codes, {kFuncU, kFuncI, kFuncP}, ElementParts(modelClass));
    return codes;
}

std::vector<int> RangeWarnItemCodes(int modelClass)
{
    if (modelClass == 1)
        return {kCodeURan, kCodeIRan, kCodeWarn};
    return {kFuncURan, kFuncIRan, kFuncWarn}; // element 1 only
}

std::vector<int> HarmonicsItemCodes(int modelClass)
{
    if (modelClass == 1)
        return {kCodeLamb, 15, 16, kCodeUThd, kCodeIThd};
    std::vector<int> codes;
    AddForParts(codes, {kFuncLamb, 25, 26, kFuncUThd, kFuncIThd}, ElementParts(modelClass));
    return codes;
}

std::vector<int> IntegItemCodes(int modelClass)
{
    std::vector<int> codes;
    if (modelClass == 1) {
        // Takes every code from TIME to WARN, so the numeric order of these constants matters: a
        // code placed between them joins the set.
        for (int code = kCodeTime; code <= kCodeWarn; ++code)
            codes.push_back(code);
        return codes;
    }
    if (modelClass == 2) {
        for (int code = kFuncTime; code <= kFuncWarn; ++code)
            codes.push_back(code);
        return codes;
    }
    // Time, ranges and warning are asked once, the six integration functions for each element part
    // and the sigma part. Class 3 thus gets 4 + 6 * 4 = 28 codes, class 4 gets 4 + 6 * 3 = 22.
    codes = {kFuncTime, kFuncURan, kFuncIRan, kFuncWarn};
    std::vector<int> parts = ElementParts(modelClass);
    parts.push_back(kElementSigma);
    AddForParts(codes, {32, 33, 34, 35, 36, 37}, parts);
    return codes;
}

std::vector<int> GatherNumericItemCodes(int modelClass, NumericItemSet set, std::span<const int> rowCodes,
                                        bool thdGraph)
{
    std::vector<int> codes;
    // Row codes, harmonics and fixed items are all left out of this set.
    if (set == NumericItemSet::Integration)
        return IntegItemCodes(modelClass);
    codes.assign(rowCodes.begin(), rowCodes.end());
    Append(codes,
           set == NumericItemSet::ListRun ? RangeWarnItemCodes(modelClass) : IntegItemCodes(modelClass));
    if (thdGraph)
        Append(codes, HarmonicsItemCodes(modelClass));
    // Added whatever the rows hold, so these items are requested even when no list row shows them.
    Append(codes, FixedItemCodes(modelClass));
    return codes;
}

NumericItemSet BuildNumericItemList(int modelClass, const NumericItemRunFlags& flags,
                                    std::span<const int> rowCodes, std::uint8_t& integItemSetSent,
                                    std::span<int> list)
{
    NumericItemSet set = ChooseNumericItemSet(modelClass, flags, integItemSetSent != 0);
    // Written before the empty-list exit, so the flag follows the chosen set even when no list is
    // produced. It must come after the choice, which reads its old value.
    integItemSetSent = set == NumericItemSet::Integration ? 1 : 0;
    // Without this exit there would be no place for the count, and `list.size() - 1` would wrap
    // around.
    if (list.empty())
        return set;

    std::vector<int> codes = GatherNumericItemCodes(modelClass, set, rowCodes, flags.THDGraph);
    // `unique` drops only neighbouring duplicates, so sorting must come first: 6, 20, 6 becomes 6,
    // 6, 20 and then 6, 20.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    // The distinct valid codes always fit; a list of stray row codes is cut rather than overrun.
    std::size_t count = std::min(codes.size(), list.size() - 1);
    list[0] = static_cast<int>(count);
    std::copy_n(codes.begin(), count, list.begin() + 1);
    return set;
}

void MarkChangedItems(std::span<const int> list, std::span<const int> sent, std::span<std::uint8_t> changed)
{
    if (list.empty())
        return;
    std::size_t count = static_cast<std::size_t>(std::max(list[0], 0));
    // Comparison is by position, so one inserted code shifts the rest: sent 6, 20 against new 6,
    // 15, 20 marks positions 2 and 3. Positions past the end of `sent` count as changed, and marks
    // beyond the list's count stay untouched.
    for (std::size_t i = 1; i <= count && i < list.size() && i < changed.size(); ++i)
        changed[i] = (i >= sent.size() || sent[i] != list[i]) ? 1 : 0;
}

// Overwrites what MarkChangedItems compares against, so the changes must be marked before this is
// called.
void SaveSentItemList(std::span<const int> list, std::span<int> sent)
{
    std::copy_n(list.begin(), std::min(list.size(), sent.size()), sent.begin());
}

void ForgetUnverifiedItems(std::span<const std::uint8_t> unverified, std::span<int> sent,
                           std::span<std::uint8_t> changed)
{
    // Starts at 1 to leave the count alone. Verified positions keep both their sent code and their
    // present mark.
    for (std::size_t i = 1; i < unverified.size(); ++i) {
        if (!unverified[i])
            continue;
        if (i < sent.size())
            sent[i] = kUnverifiedItemCode;
        if (i < changed.size())
            changed[i] = 1;
    }
}

// Empty fields are kept so that positions stay aligned: "A,,B" gives three fields and "A," gives
// two. The views point into the reply's text, which must outlive them.
std::vector<std::string_view> SplitHeaderReply(std::string_view reply)
{
    std::vector<std::string_view> fields;
    if (reply.empty())
        return fields;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = reply.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(reply.substr(start));
            break;
        }
        fields.push_back(reply.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

// Missing fields do not count here: a short reply whose names all match gives false, and only
// `CountMatches` and `Unverified` show the gap.
bool NumericHeaderCheck::AnyMarked() const
{
    return std::any_of(Marked.begin(), Marked.end(), [](std::uint8_t m) { return m != 0; });
}

NumericHeaderCheck CheckNumericHeader(std::string_view reply, std::span<const int> list, int modelClass,
                                      int measureMode)
{
    NumericHeaderCheck check;
    int count = list.empty() ? 0 : std::clamp(list[0], 0, static_cast<int>(list.size()) - 1);
    std::vector<std::string_view> fields = SplitHeaderReply(reply);
    check.FieldCount = static_cast<int>(fields.size());
    check.CountMatches = check.FieldCount == count;
    check.Marked.assign(count + 1, 0);
    check.Unverified.assign(count + 1, 0);
    for (int i = 1; i <= count; ++i) {
        // With four codes and three fields, position 4 is unverified but not marked. Surplus
        // fields are not compared and show only in `CountMatches`.
        if (i > check.FieldCount) {
            check.Unverified[i] = 1;
            continue;
        }
        std::string expected = ItemHeaderName(modelClass, list[i], measureMode);
        // A code without an expected name fails even against an empty field, so an unknown code
        // can't verify by accident.
        if (expected.empty() || fields[i - 1] != expected) {
            check.Marked[i] = 1;
            check.Unverified[i] = 1;
        }
    }
    return check;
}
