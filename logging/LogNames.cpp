// Folder and file names of a logging run.
#include "logging/LogNames.h"

#include "logging/LogText.h"
#include "platform/Folders.h"

namespace {

// Bitmap names: tag, entry of element 1, step from element to element.
struct BitmapName {
    std::string_view Tag;
    // Element e goes to FirstEntry + Step * (e - 1): "_Graph_A" with element 3 lands in 5 + 2 * 2
    // = 9. Step 2 interleaves the V and A entries, and together the five tags fill 4 to 18 without
    // overlap.
    int FirstEntry;
    int Step;
};
constexpr BitmapName kBitmapNames[] = {
    {"_Graph_V", 4, 2},     {"_Graph_A", 5, 2},     {"_GraphTHD_V", 10, 2},
    {"_GraphTHD_A", 11, 2}, {"_GraphTrend", 16, 1},
};
constexpr int kElementsMulti = 3;
constexpr int kLogTimeMin = 1;
constexpr int kLogTimeMax = 3600;

} // namespace

// An empty name passes, since it holds no refused character.
bool LogNameAccepted(std::string_view name)
{
    // Bytes of a character beyond ASCII are never among the refused ones.
    return name.find_first_of(kRefusedLogNameChars) == std::string_view::npos;
}

LogTimeCheck CheckLogTime(std::string_view text)
{
    // Tested before the blanks are cut, so a text of blanks alone ends as Refused and not as
    // Empty.
    if (text.empty())
        return LogTimeCheck::Empty;
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // At most nine digits keep the sum below within an int. Leading zeros count as digits, so a
    // ten-digit "0000000060" is refused.
    if (text.empty() || text.size() > 9)
        return LogTimeCheck::Refused;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return LogTimeCheck::Refused;
        value = value * 10 + (c - '0');
    }
    // A negative number then fails the lower limit like any other value below 1.
    if (negative)
        value = -value;
    return value >= kLogTimeMin && value <= kLogTimeMax ? LogTimeCheck::Accepted : LogTimeCheck::Refused;
}

std::string LogFolderOf(const std::string& measResultFolder, const std::string& logName,
                        const std::string& stampText)
{
    return JoinPath(measResultFolder, logName + "-" + stampText);
}

// The part field comes last before the extension, where NextPartPath looks for it behind the last
// dash. Part 1 of a txt list file ends in "-001.txt"; the graph files carry no part.
void MakeLogPaths(const LogNameParts& p, LogNameSide side, LogFilePathTable& paths)
{
    auto inFolder = [&](const std::string& name) { return JoinPath(p.Folder, name); };
    const std::string ext(p.Extension);
    const std::string stamp = "-" + p.StampText;
    if (side == LogNameSide::All)
        paths[kIntegMeasPathEntry] =
            inFolder(p.LogName + "_IntegMeas" + stamp + "-" + PartField(p.IntegPart) + ext);
    paths[kListMeasPathEntry] = inFolder(p.LogName + "_ListMeas" + stamp + "-" + PartField(p.ListPart) + ext);
    paths[kGraphVAMeasPathEntry] = inFolder(p.LogName + "_GraphVAMeas" + stamp + ext);
    paths[kGraphTHDMeasPathEntry] = inFolder(p.LogName + "_GraphTHDMeas" + stamp + ext);
    for (const BitmapName& bitmap : kBitmapNames) {
        if (p.ModelClass >= 3) {
            for (int e = 1; e <= kElementsMulti; ++e)
                paths[static_cast<size_t>(bitmap.FirstEntry + bitmap.Step * (e - 1))] =
                    inFolder(p.LogName + std::string(bitmap.Tag) + "_" + std::to_string(e) + stamp + ".bmp");
        } else {
            // Without elements only the first entry of a tag is written, and the name has no
            // digit.
            paths[static_cast<size_t>(bitmap.FirstEntry)] =
                inFolder(p.LogName + std::string(bitmap.Tag) + stamp + ".bmp");
        }
    }
}
