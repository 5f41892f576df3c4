// Display page names, keywords and the replies that confirm them.
#include "settings/DisplayPages.h"

#include <array>
#include <optional>

namespace {

struct DisplayPageEntry {
    std::string_view Name;
    std::string_view Keyword;
    std::string_view Reply; // empty: the keyword itself
};

// An entry's position is the combo index that callers pass in, so reordering would change what an
// index means. Index 5 sends SETU and expects SETUP back.
constexpr std::array<DisplayPageEntry, 7> kClass1Pages = {{
    {"Measurement", "MEAS", {}},
    {"Enlarge", "ENLA", {}},
    {"Integrator", "INTE", {}},
    {"System_Info", "SYST_INFO", {}},
    {"System_Config", "SYST_CONF", {}},
    {"Setup", "SETU", "SETUP"},
    {"Setup1", "SETUP_1", "SETUP1"},
}};

// Other code addresses these entries by number: MissingOnE, MultiElementPages and the external
// sensor page, which knows External as page 11. A new entry in the middle shifts all of them.
constexpr std::array<DisplayPageEntry, 19> kClass2Pages = {{
    {"Measurement", "MEASUREMENT", {}},
    {"Enlarge", "ENLARGE", {}},
    {"Integrator", "INTEGRATOR", {}},
    {"System_Info", "SYSTEM_INFO", {}},
    {"System_Config", "SYSTEM_CONFIG", {}},
    {"SCPI", "SCPI", {}},
    {"Setup", "SETUP", {}},
    {"Average", "AVERAGE", {}},
    {"V/A_Range_Config", "VA_RANGE_CONFIG", {}},
    {"Extern_Range_Config", "EXT_RANGE_CONFIG", {}},
    {"Ratio", "RATIO", {}},
    {"External", "EXTERNAL", {}},
    {"Save/Load", "SAVE_LOAD", {}},
    {"D/A", "OPTION_DA", "OPTION_D/A"},
    {"HARDCOPY", "HARDCOPY", {}},
    {"MATH", "MATH", {}},
    {"Graph", "GRAPH", "V_I_P_GRAPH"},
    {"Harmonics_Graph", "HARMONICS_GRAPH", {}},
    {"Harmonics_List_Graph", "HARMONICS_LIST_GRAPH", {}},
}};

// The pages the E edition lacks: Extern_Range_Config, Ratio, External and D/A.
constexpr bool MissingOnE(std::size_t index)
{
    return index == 9 || index == 10 || index == 11 || index == 13;
}

// The size is 19 less the 4 pages left out. If MissingOnE dropped fewer pages, writing past the
// end would stop the build, while dropping more would leave empty entries at the end.
constexpr std::array<DisplayPageEntry, 15> EEditionPages()
{
    std::array<DisplayPageEntry, 15> pages{};
    std::size_t at = 0;
    // The remaining pages close up, so indexes differ between editions: Save/Load is 12 in the
    // full table and 9 here.
    for (std::size_t index = 0; index < kClass2Pages.size(); ++index)
        if (!MissingOnE(index))
            pages[at++] = kClass2Pages[index];
    return pages;
}

// Classes 3 and 4 have class 2's pages with two configuration pages in place of System_Config
// and SCPI.
constexpr std::array<DisplayPageEntry, 19> MultiElementPages()
{
    // Starts from a copy and replaces two entries in place, so the other pages keep their class 2
    // index.
    std::array<DisplayPageEntry, 19> pages = kClass2Pages;
    pages[4] = {"System_Config1", "SYSTEM_CONFIG1", {}};
    pages[5] = {"System_Config2", "SYSTEM_CONFIG2", {}};
    return pages;
}

constexpr std::array<DisplayPageEntry, 15> kEEditionPages = EEditionPages();
constexpr std::array<DisplayPageEntry, 19> kMultiElementPages = MultiElementPages();

// Callers get a span of plain names, which needs them side by side in an array of their own; in
// the page tables they lie between keywords and replies.
template <std::size_t N>
constexpr std::array<std::string_view, N> NamesOf(const std::array<DisplayPageEntry, N>& pages)
{
    std::array<std::string_view, N> names{};
    for (std::size_t index = 0; index < N; ++index)
        names[index] = pages[index].Name;
    return names;
}

constexpr std::array<std::string_view, 7> kClass1Names = NamesOf(kClass1Pages);
constexpr std::array<std::string_view, 19> kClass2Names = NamesOf(kClass2Pages);
constexpr std::array<std::string_view, 15> kEEditionNames = NamesOf(kEEditionPages);
constexpr std::array<std::string_view, 19> kMultiElementNames = NamesOf(kMultiElementPages);

// Any class other than 1 and 2 gets the table of classes 3 and 4, and the edition is ignored
// there.
std::span<const DisplayPageEntry> PagesOf(int modelClass, bool eEdition)
{
    if (modelClass == 1)
        return kClass1Pages;
    // One branch is spelled out as a span because the two arrays differ in size and have no common
    // type otherwise.
    if (modelClass == 2)
        return eEdition ? std::span<const DisplayPageEntry>(kEEditionPages) : kClass2Pages;
    return kMultiElementPages;
}

std::optional<DisplayPageEntry> EntryOf(int modelClass, bool eEdition, int index)
{
    std::span<const DisplayPageEntry> pages = PagesOf(modelClass, eEdition);
    // Covers -1, the usual index of a combo with nothing chosen, as well as an index past the
    // table.
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return std::nullopt;
    return pages[static_cast<std::size_t>(index)];
}

} // namespace

// Chooses by the same conditions as PagesOf. The two must agree, or a name in the combo would send
// another page's keyword.
std::span<const std::string_view> DisplayPageWords(int modelClass, bool eEdition)
{
    if (modelClass == 1)
        return kClass1Names;
    if (modelClass == 2)
        return eEdition ? std::span<const std::string_view>(kEEditionNames) : kClass2Names;
    return kMultiElementNames;
}

QStringList DisplayPageNames(int modelClass, bool eEdition)
{
    QStringList names;
    // The length is passed along because a string_view need not end in a null character.
    for (std::string_view name : DisplayPageWords(modelClass, eEdition))
        names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    return names;
}

std::string_view DisplayPageKeyword(int modelClass, bool eEdition, int index)
{
    std::optional<DisplayPageEntry> page = EntryOf(modelClass, eEdition, index);
    // The view stays valid after the local copy of the entry is gone, since it points to a string
    // literal.
    return page ? page->Keyword : std::string_view{};
}

std::string_view DisplayPageReply(int modelClass, bool eEdition, int index)
{
    std::optional<DisplayPageEntry> page = EntryOf(modelClass, eEdition, index);
    if (!page)
        return {};
    // On class 2, index 13 sends OPTION_DA and returns OPTION_D/A here, while index 0 has no reply
    // of its own and returns MEASUREMENT.
    return page->Reply.empty() ? page->Keyword : page->Reply;
}
