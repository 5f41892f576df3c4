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

// The log name and log time edits: the most they hold, and the checks made when they are left
// (also of a loaded configuration's log options), with their messages.
inline constexpr int kLogNameMaxLength = 50;
inline constexpr int kLogTimeMaxLength = 4;
inline constexpr std::string_view kLogNameMessage = " ''Log File Name'' Error! ";
inline constexpr std::string_view kLogTimeMessage = " ''Log Time'' over  range!  1 <= LogTime  <= 3600 !";
// A name (UTF-8) is refused when it holds one of kRefusedLogNameChars.
bool LogNameAccepted(std::string_view name);
enum class LogTimeCheck { Empty, Accepted, Refused };
// A whole number (blanks around and a sign allowed) from 1 to 3600; an empty text is not checked.
LogTimeCheck CheckLogTime(std::string_view text);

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
