// The numeric item list: which items the instrument returns, as last sent, and the check of its header names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// List capacities: index 0 holds the count, so at most 34 and 200 positions.
inline constexpr int kNumericItemListSize = 35;
inline constexpr int kNumericItemListSize2 = 201;
// A `SentNumericItems` entry that no code equals: the position is resent at the next set-up.
inline constexpr int kUnverifiedItemCode = -1;

// The three kinds of item set a build can choose.
enum class NumericItemSet { ListRun, Integration, Combined };

// Run flags read by the build.
struct NumericItemRunFlags {
    bool Measuring = false;
    bool Integrating = false;
    bool IntegStopping = false;
    bool THDGraph = false; // the "Harmonics" check box
};

// The set a build makes from the run flags and `IntegItemSetSent`.
NumericItemSet ChooseNumericItemSet(int modelClass, const NumericItemRunFlags& flags, bool integItemSetSent);

// Items of each kind per model class (codes with element part on classes 3-4; class 4 skips part 1).
std::vector<int> FixedItemCodes(int modelClass);
std::vector<int> RangeWarnItemCodes(int modelClass);
std::vector<int> HarmonicsItemCodes(int modelClass);
std::vector<int> IntegItemCodes(int modelClass);

// Codes of one set, unsorted, with duplicates (the working list before sorting).
std::vector<int> GatherNumericItemCodes(int modelClass, NumericItemSet set, std::span<const int> rowCodes,
                                        bool thdGraph);

// `BuildNumericItemList`: chooses the set, writes the sorted list without duplicates into
// `list` (`NumericItemList` or `NumericItemList2`: [0] the count, [1..n] the codes) and sets
// `integItemSetSent`. `rowCodes` are the codes of list rows 1 to `ListItemCount`.
// Entries beyond the new count are left as they are. Returns the set that was built.
NumericItemSet BuildNumericItemList(int modelClass, const NumericItemRunFlags& flags,
                                    std::span<const int> rowCodes, std::uint8_t& integItemSetSent,
                                    std::span<int> list);

// `MarkChangedItems`: `changed`[i] = 1 where `sent`[i] differs from `list`[i], for i = 1 to the list's count.
void MarkChangedItems(std::span<const int> list, std::span<const int> sent, std::span<std::uint8_t> changed);

// `SaveSentItemList`: the whole list (count included) becomes the list as sent.
void SaveSentItemList(std::span<const int> list, std::span<int> sent);

// After the header check: positions that did not verify are recorded as not sent and stay marked
// changed, so the next set-up sends them again. `unverified` is indexed by position like the list.
void ForgetUnverifiedItems(std::span<const std::uint8_t> unverified, std::span<int> sent,
                           std::span<std::uint8_t> changed);

// The fields of a ":NUMERIC:HEADER?" reply: empty reply no field, a reply without comma one field.
std::vector<std::string_view> SplitHeaderReply(std::string_view reply);

// One pass of the header name check over one reply.
struct NumericHeaderCheck {
    int FieldCount = 0;
    bool CountMatches = false;
    // Indexed by position (entry 0 unused, size count + 1): 1 where the field differs from the expected name.
    std::vector<std::uint8_t> Marked;
    // 1 where the position did not verify: marked, or no field came for it.
    std::vector<std::uint8_t> Unverified;
    bool AnyMarked() const;
};

// Compares each field with the expected name of the code at its position (exact, case-sensitive).
// `list` is `NumericItemList` or `NumericItemList2`; `measureMode` is `SentMeasureMode` of the class.
NumericHeaderCheck CheckNumericHeader(std::string_view reply, std::span<const int> list, int modelClass,
                                      int measureMode);
