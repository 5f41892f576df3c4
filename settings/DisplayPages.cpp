// Display page names, keywords and the replies that confirm them.
#include "settings/DisplayPages.h"

#include <array>
#include <optional>
#include <vector>

namespace {

struct DisplayPageEntry {
    const char* Name;
    std::string_view Keyword;
    std::string_view Reply; // empty: the keyword itself
};

constexpr std::array<DisplayPageEntry, 7> kClass1Pages = {{
    {"Measurement", "MEAS", {}},
    {"Enlarge", "ENLA", {}},
    {"Integrator", "INTE", {}},
    {"System_Info", "SYST_INFO", {}},
    {"System_Config", "SYST_CONF", {}},
    {"Setup", "SETU", "SETUP"},
    {"Setup1", "SETUP_1", "SETUP1"},
}};

// Classes 2-4; entries 4 and 5 as class 2 names them.
constexpr std::array<DisplayPageEntry, 19> kPages = {{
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

constexpr DisplayPageEntry kSystemConfig1 = {"System_Config1", "SYSTEM_CONFIG1", {}};
constexpr DisplayPageEntry kSystemConfig2 = {"System_Config2", "SYSTEM_CONFIG2", {}};

// The pages the E edition lacks: Extern_Range_Config, Ratio, External and D/A.
bool MissingOnE(std::size_t index) { return index == 9 || index == 10 || index == 11 || index == 13; }

std::vector<DisplayPageEntry> PagesOf(int modelClass, bool eEdition)
{
    if (modelClass == 1)
        return {kClass1Pages.begin(), kClass1Pages.end()};
    std::vector<DisplayPageEntry> pages;
    for (std::size_t index = 0; index < kPages.size(); ++index) {
        if (modelClass == 2 && eEdition && MissingOnE(index))
            continue;
        if (modelClass != 2 && index == 4)
            pages.push_back(kSystemConfig1);
        else if (modelClass != 2 && index == 5)
            pages.push_back(kSystemConfig2);
        else
            pages.push_back(kPages[index]);
    }
    return pages;
}

std::optional<DisplayPageEntry> EntryOf(int modelClass, bool eEdition, int index)
{
    std::vector<DisplayPageEntry> pages = PagesOf(modelClass, eEdition);
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return std::nullopt;
    return pages[static_cast<std::size_t>(index)];
}

} // namespace

QStringList DisplayPageNames(int modelClass, bool eEdition)
{
    QStringList names;
    for (const DisplayPageEntry& page : PagesOf(modelClass, eEdition))
        names << QString::fromLatin1(page.Name);
    return names;
}

std::string_view DisplayPageKeyword(int modelClass, bool eEdition, int index)
{
    std::optional<DisplayPageEntry> page = EntryOf(modelClass, eEdition, index);
    return page ? page->Keyword : std::string_view{};
}

std::string_view DisplayPageReply(int modelClass, bool eEdition, int index)
{
    std::optional<DisplayPageEntry> page = EntryOf(modelClass, eEdition, index);
    if (!page)
        return {};
    return page->Reply.empty() ? page->Keyword : page->Reply;
}
