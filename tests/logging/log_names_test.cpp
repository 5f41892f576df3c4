// The folder and the 19 file paths of a logging run, per model class.
#include <string>

#include <gtest/gtest.h>

#include "logging/LogFixture.h"
#include "logging/LogNames.h"
#include "platform/Folders.h"

namespace {

// Checks how the folder and file paths of a logging run are put together from the log name, the
// clock and the model class. Two tests go through the form: they set the name, hold the clock,
// call MakeLogFileNames and read back the folder and the path table. The last one hands
// MakeLogPaths its parts directly, so its stamp comes from them and not from the clock. The table
// is filled in place, and an entry that is not written keeps its old text, which the tests use to
// see what was left alone.
struct NamesCase {
    int ModelClass;
    const char* Extension;
    // The 19 entries, "" for an entry the class leaves as it was.
    const char* Paths[kLogPathCount];
};

// Entries 0 to 3 are the text files, 4 to 9 the Graph bitmaps, 10 to 15 the GraphTHD bitmaps and
// 16 to 18 the GraphTrend bitmaps. Classes 1 and 2 fill only 4, 5, 10, 11 and 16 of the bitmaps,
// classes 3 and 4 fill them all. Only entries 0 and 1 carry a part number, and the bitmaps stay
// .bmp in either log format.
const NamesCase kNamesCases[] = {
    {1,
     ".txt",
     {"Temp_IntegMeas-20251126140307-001.txt", "Temp_ListMeas-20251126140307-001.txt",
      "Temp_GraphVAMeas-20251126140307.txt", "Temp_GraphTHDMeas-20251126140307.txt",
      "Temp_Graph_V-20251126140307.bmp", "Temp_Graph_A-20251126140307.bmp", "", "", "", "",
      "Temp_GraphTHD_V-20251126140307.bmp", "Temp_GraphTHD_A-20251126140307.bmp", "", "", "", "",
      "Temp_GraphTrend-20251126140307.bmp", "", ""}},
    {2,
     ".csv",
     {"Temp_IntegMeas-20251126140307-001.csv", "Temp_ListMeas-20251126140307-001.csv",
      "Temp_GraphVAMeas-20251126140307.csv", "Temp_GraphTHDMeas-20251126140307.csv",
      "Temp_Graph_V-20251126140307.bmp", "Temp_Graph_A-20251126140307.bmp", "", "", "", "",
      "Temp_GraphTHD_V-20251126140307.bmp", "Temp_GraphTHD_A-20251126140307.bmp", "", "", "", "",
      "Temp_GraphTrend-20251126140307.bmp", "", ""}},
    {3,
     ".txt",
     {"Temp_IntegMeas-20251126140307-001.txt", "Temp_ListMeas-20251126140307-001.txt",
      "Temp_GraphVAMeas-20251126140307.txt", "Temp_GraphTHDMeas-20251126140307.txt",
      "Temp_Graph_V_1-20251126140307.bmp", "Temp_Graph_A_1-20251126140307.bmp",
      "Temp_Graph_V_2-20251126140307.bmp", "Temp_Graph_A_2-20251126140307.bmp",
      "Temp_Graph_V_3-20251126140307.bmp", "Temp_Graph_A_3-20251126140307.bmp",
      "Temp_GraphTHD_V_1-20251126140307.bmp", "Temp_GraphTHD_A_1-20251126140307.bmp",
      "Temp_GraphTHD_V_2-20251126140307.bmp", "Temp_GraphTHD_A_2-20251126140307.bmp",
      "Temp_GraphTHD_V_3-20251126140307.bmp", "Temp_GraphTHD_A_3-20251126140307.bmp",
      "Temp_GraphTrend_1-20251126140307.bmp", "Temp_GraphTrend_2-20251126140307.bmp",
      "Temp_GraphTrend_3-20251126140307.bmp"}},
    {4,
     ".csv",
     {"Temp_IntegMeas-20251126140307-001.csv", "Temp_ListMeas-20251126140307-001.csv",
      "Temp_GraphVAMeas-20251126140307.csv", "Temp_GraphTHDMeas-20251126140307.csv",
      "Temp_Graph_V_1-20251126140307.bmp", "Temp_Graph_A_1-20251126140307.bmp",
      "Temp_Graph_V_2-20251126140307.bmp", "Temp_Graph_A_2-20251126140307.bmp",
      "Temp_Graph_V_3-20251126140307.bmp", "Temp_Graph_A_3-20251126140307.bmp",
      "Temp_GraphTHD_V_1-20251126140307.bmp", "Temp_GraphTHD_A_1-20251126140307.bmp",
      "Temp_GraphTHD_V_2-20251126140307.bmp", "Temp_GraphTHD_A_2-20251126140307.bmp",
      "Temp_GraphTHD_V_3-20251126140307.bmp", "Temp_GraphTHD_A_3-20251126140307.bmp",
      "Temp_GraphTrend_1-20251126140307.bmp", "Temp_GraphTrend_2-20251126140307.bmp",
      "Temp_GraphTrend_3-20251126140307.bmp"}},
};

using LogNames = LogTest;

// An empty name gives Temp; the folder is made under the measurement folder; every path
// lies in it; the entries a class does not use keep what they held.
TEST_F(LogNames, TheFirstDueRecordMakesTheFolderAndEveryPathOfTheClass)
{
    for (const NamesCase& c : kNamesCases) {
        SCOPED_TRACE(c.ModelClass);
        TQELForm& f = *form;
        UseClass(c.ModelClass, std::string(c.Extension) == ".csv" ? 1 : 0);
        f.LogFileNameEdit->SetText("");
        // Refilled for each case, so that a path left by the case before cannot pass for a fresh
        // one.
        f.LogFilePaths.fill("kept");
        // The cases share one second and so one run folder: from the second case on it already
        // exists, and the names must still come out the same.
        HoldWallClock(At(14, 3, 7));
        f.MakeLogFileNames();
        const std::string runFolder = f.MeasResultFolder + "/Temp-20251126140307";
        EXPECT_EQ(f.LogName, "Temp");
        EXPECT_EQ(f.LogFolder, runFolder);
        EXPECT_TRUE(FolderExists(runFolder));
        for (int entry = 0; entry < kLogPathCount; ++entry) {
            SCOPED_TRACE(entry);
            const std::string expected(c.Paths[entry]);
            // For class 1, entry 6 has no expected name and must still read "kept", while entry 4
            // must be the run folder followed by its Graph_V name.
            EXPECT_EQ(f.LogFilePaths[static_cast<size_t>(entry)],
                      expected.empty() ? std::string("kept") : runFolder + "/" + expected);
        }
    }
}

TEST_F(LogNames, ANameWithABackslashOrDotsStaysAnOrdinaryNameInsideTheMeasurementFolder)
{
    TQELForm& f = *form;
    UseClass(2, 0);
    f.LogFileNameEdit->SetText("..\\..\\Run");
    // One-digit parts show the padding: 9, 5 and 1 become 090501 in the stamp.
    HoldWallClock(At(9, 5, 1));
    f.MakeLogFileNames();
    // Only the slash divides folders here, so the dots and backslashes are part of one folder name
    // directly under the measurement folder, and the same text opens the file names inside it.
    EXPECT_EQ(f.LogFolder, f.MeasResultFolder + "/..\\..\\Run-20251126090501");
    EXPECT_TRUE(FolderExists(f.LogFolder));
    EXPECT_EQ(f.LogFilePaths[1], f.LogFolder + "/..\\..\\Run_ListMeas-20251126090501-001.txt");
}

TEST_F(LogNames, TheFirstNamesCarryTheCurrentPartNumbers)
{
    LogFilePathTable paths;
    // The two part numbers differ so that a swap would show: 12 goes to IntegMeas as 012 and 1 to
    // ListMeas as 001.
    LogNameParts parts{"/m/R-20251126140307", "R", "20251126140307", 1, 12, ".txt", 1};
    MakeLogPaths(parts, LogNameSide::All, paths);
    EXPECT_EQ(paths[0], "/m/R-20251126140307/R_IntegMeas-20251126140307-012.txt");
    EXPECT_EQ(paths[1], "/m/R-20251126140307/R_ListMeas-20251126140307-001.txt");
    // The list side alone leaves the IntegMeas path.
    paths[0] = "integ";
    // Only the stamp moves on, the folder text stays: files of a list run begun again get 140400
    // in their names but still go into the folder stamped 140307.
    parts.StampText = "20251126140400";
    MakeLogPaths(parts, LogNameSide::ListSide, paths);
    EXPECT_EQ(paths[0], "integ");
    EXPECT_EQ(paths[3], "/m/R-20251126140307/R_GraphTHDMeas-20251126140400.txt");
    EXPECT_EQ(paths[16], "/m/R-20251126140307/R_GraphTrend-20251126140400.bmp");
}

} // namespace
