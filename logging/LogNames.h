// The names of a logging run: its folder and the 19 file paths, and the characters a
// log name may not hold.
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr int kLogPathCount = 19;
// Entries of `LogFilePaths`.
inline constexpr int kIntegMeasPathEntry = 0;
inline constexpr int kListMeasPathEntry = 1;
inline constexpr int kGraphVAMeasPathEntry = 2;
inline constexpr int kGraphTHDMeasPathEntry = 3;
inline constexpr int kFirstBitmapPathEntry = 4;
using LogFilePathTable = std::array<std::string, kLogPathCount>;

// Refused on leaving the edit and on Enter. The slash is among them, so a log name
// never leaves the run folder; a backslash is an ordinary character here.
inline constexpr std::string_view kRefusedLogNameChars = "\"*/:<>?|";
// Dropped while typing (the backslash too).
inline constexpr std::string_view kFilteredLogNameKeys = "/:\\*?\"<>|";

// The run's folder: `measResultFolder`/`logName`-`stampText`.
std::string LogFolderOf(const std::string& measResultFolder, const std::string& logName,
                        const std::string& stampText);

// What the names of a run are made of.
struct LogNameParts {
    std::string Folder;
    std::string LogName;
    std::string StampText; // 14 digits
    int ListPart = 1;
    int IntegPart = 1;
    std::string_view Extension; // ".txt" or ".csv"
    int ModelClass = 1;
};

// Which entries a making writes: all the class uses, or the list side only (every
// entry but the IntegMeas file), for a list run that must not reuse an earlier one's files.
enum class LogNameSide { All, ListSide };

// Writes the entries of the table the class uses: 0 to 3 always; the five bitmap
// entries without element digit (4, 5, 10, 11, 16) on classes 1-2, all fifteen with
// element digits on classes 3-4. Entries the class does not use keep their text.
void MakeLogPaths(const LogNameParts& parts, LogNameSide side, LogFilePathTable& paths);
