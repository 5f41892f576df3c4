// Where the logs keep earlier files whole and go on past files that cannot be written: a
// list run begun again within one logging run, marks before a run's names, a snapshot file
// or a run folder that cannot be written.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "logging/LogFixture.h"
#include "logging/LogNames.h"

namespace {

class LogFileSafety : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        UseClass(2, 0);
        SetListRows({{"V", ""}});
    }
    // An integration whose values are complete.
    void StartIntegration()
    {
        StartInteg();
        for (int poll = 0; poll < 3; ++poll)
            Poll();
    }
};

// The integrator keeps its run (and the run its names) while the list measurement is
// stopped and started again: the second list run gets list-side names of its own.
TEST_F(LogFileSafety, AListRunBegunAgainWhileTheIntegratorRunsNeverOverwritesTheFirst)
{
    StartIntegration();
    Tick(At(14, 0, 1));
    Tick(At(14, 0, 2));
    StartList();
    ShowListValues({"230.00 V"});
    Tick(At(14, 0, 3));
    Tick(At(14, 0, 4));
    StopList();
    Tick(At(14, 0, 5));
    const std::string firstRun = "GraphTHDMeas-02: H R1-50 END | GraphVAMeas-02: H R1-600 END | ";
    ASSERT_EQ(Files(), firstRun + "IntegMeas-02-001: H R1-3 | ListMeas-02-001: H R1-2 END");
    const std::string firstListFile = ReadFile(Path(kListMeasPathEntry));

    StartList();
    ShowListValues({"231.00 V"});
    Tick(At(14, 0, 6));
    Tick(At(14, 0, 7));
    StopList();
    Tick(At(14, 0, 8));
    EXPECT_EQ(Files(),
              "GraphTHDMeas-02: H R1-50 END | GraphTHDMeas-07: H R1-50 END | GraphVAMeas-02: H R1-600 END | "
              "GraphVAMeas-07: H R1-600 END | IntegMeas-02-001: H R1-5 | ListMeas-02-001: H R1-2 END | "
              "ListMeas-07-001: H R1-2 END");
    // The run folder and the IntegMeas file stay those of the run.
    EXPECT_EQ(Path(kListMeasPathEntry),
              form->MeasResultFolder + "/Temp-20251126140002/Temp_ListMeas-20251126140007-001.txt");
    EXPECT_EQ(Path(kIntegMeasPathEntry),
              form->MeasResultFolder + "/Temp-20251126140002/Temp_IntegMeas-20251126140002-001.txt");
    EXPECT_EQ(Path(16), form->MeasResultFolder + "/Temp-20251126140002/Temp_GraphTrend-20251126140007.bmp");
    std::string kept;
    for (const auto& entry : std::filesystem::directory_iterator(form->LogFolder))
        if (entry.path().filename() == "Temp_ListMeas-20251126140002-001.txt")
            kept = ReadFile(entry.path().string());
    EXPECT_EQ(kept, firstListFile);
}

// Even a clock set back to the first list run's second finds names no file has.
TEST_F(LogFileSafety, FreshListSideNamesStepPastFilesAlreadyThere)
{
    StartIntegration();
    Tick(At(14, 0, 1));
    Tick(At(14, 0, 2));
    StartList();
    ShowListValues({"230.00 V"});
    Tick(At(14, 0, 3));
    Tick(At(14, 0, 4));
    StopList();
    Tick(At(14, 0, 5));
    StartList();
    ShowListValues({"231.00 V"});
    Tick(At(14, 0, 6));
    Tick(At(14, 0, 2));
    EXPECT_EQ(Path(kListMeasPathEntry),
              form->MeasResultFolder + "/Temp-20251126140002/Temp_ListMeas-20251126140003-001.txt");
    EXPECT_EQ(Summary(Path(kListMeasPathEntry)), " H R1");
    EXPECT_EQ(Summary(form->MeasResultFolder + "/Temp-20251126140002/Temp_ListMeas-20251126140002-001.txt"),
              " H R1-2 END");
}

// A link lost, or the integrator reset, before the run's first record made its names: the
// held paths are the last run's, whose files are closed; nothing is added to them.
TEST_F(LogFileSafety, MarksBeforeARunsFirstRecordGoNowhere)
{
    StartList();
    ShowListValues({"230.00 V"});
    Tick(At(14, 0, 1));
    Tick(At(14, 0, 2));
    StopList();
    Tick(At(14, 0, 3));
    const std::string lastRun =
        "GraphTHDMeas-02: H R1-50 END | GraphVAMeas-02: H R1-600 END | ListMeas-02-001: H R1-2 END";
    ASSERT_EQ(Files(), lastRun);

    StartList();
    StartIntegration();
    Tick(At(14, 1, 0));
    ResetInteg();
    EXPECT_EQ(Files(), lastRun);
    form->GoOffline();
    EXPECT_EQ(Files(), lastRun);
    EXPECT_FALSE(form->LogTimer->Enabled());
}

TEST_F(LogFileSafety, TheFirstRunOfAConnectionHasNoPathsAndMarksNothing)
{
    StartIntegration();
    ResetInteg();
    form->GoOffline();
    EXPECT_EQ(Files(), "");
}

// The list measurement was not logged (the box was ticked while it ran): its stop ends no
// earlier run's files.
TEST_F(LogFileSafety, AStopOfAnUnloggedListRunRewritesNoEarlierSnapshot)
{
    StartList();
    ShowListValues({"230.00 V"});
    Tick(At(14, 0, 1));
    Tick(At(14, 0, 2));
    StopList();
    Tick(At(14, 0, 3));
    const std::string lastRun = Files();
    // What the earlier run's files hold, byte for byte (a rewritten snapshot has another time).
    std::vector<std::vector<std::string>> earlier;
    for (int entry : {kListMeasPathEntry, kGraphVAMeasPathEntry, kGraphTHDMeasPathEntry})
        earlier.push_back(Lines(Path(entry)));
    form->LogCheck->SetChecked(false);
    StartList();
    StartIntegration();
    form->LogCheck->SetChecked(true);
    form->LogTimer->SetEnabled(true);
    StopList();
    Tick(At(14, 1, 0));
    EXPECT_EQ(Files(), lastRun);
    size_t file = 0;
    for (int entry : {kListMeasPathEntry, kGraphVAMeasPathEntry, kGraphTHDMeasPathEntry}) {
        const std::vector<std::string> now = Lines(Path(entry));
        const std::vector<std::string>& before = earlier[file++];
        EXPECT_EQ(now.size(), before.size()) << Path(entry);
        for (size_t line = 0; line < std::min(now.size(), before.size()); ++line)
            if (now[line] != before[line]) {
                ADD_FAILURE() << Path(entry) << " line " << line + 1 << ": " << now[line] << " (was "
                              << before[line] << ")";
                break;
            }
    }
    EXPECT_EQ(form->LogState.ListLogFinalSnapshot, 0);
}

// A snapshot file that cannot be written: the rest is written, the current file returns
// to none and nothing is repeated on the next ticks.
TEST_F(LogFileSafety, ASnapshotFileThatCannotBeWrittenEndsTheSnapshotAllTheSame)
{
    StartIntegration();
    StartList();
    ShowListValues({"230.00 V"});
    Tick(At(14, 0, 1));
    Tick(At(14, 0, 2));
    Tick(At(14, 0, 3));
    // A folder where the GraphVAMeas file would go.
    ASSERT_TRUE(std::filesystem::create_directory(Path(kGraphVAMeasPathEntry)));
    StopList();
    Tick(At(14, 0, 4));
    EXPECT_EQ(form->LogState.LogFileKind, 0);
    EXPECT_EQ(form->LogState.ListLogFinalSnapshot, 0);
    const std::string afterStop =
        "GraphTHDMeas-03: H R1-50 END | IntegMeas-03-001: H R1-2 | ListMeas-03-001: H R1-2 END";
    EXPECT_EQ(Files(), afterStop);
    Tick(At(14, 0, 5));
    EXPECT_EQ(Files(),
              "GraphTHDMeas-03: H R1-50 END | IntegMeas-03-001: H R1-3 | ListMeas-03-001: H R1-2 END");
    EXPECT_TRUE(form->LogTimer->Enabled());
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

// A measurement folder in which no run folder can be made: nothing is logged, nothing is
// said, and the logging run keeps its course to its end.
TEST_F(LogFileSafety, AnUnwritableRunFolderLogsNothingAndSaysNothing)
{
    const std::string blocker = folder.path().toStdString() + "/file";
    std::ofstream{blocker}; // a file where the measurement folder's parent should be
    form->MeasResultFolder = blocker + "/MeasResult";
    StartIntegration();
    StartList();
    ShowListValues({"230.00 V"});
    for (int second = 1; second <= 4; ++second)
        Tick(At(14, 0, second));
    StopList();
    Tick(At(14, 0, 5));
    StopInteg();
    IntegrationEnds();
    Tick(At(14, 0, 6));
    ResetInteg();
    form->GoOffline();
    EXPECT_EQ(Files(), "file:");
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_EQ(form->LogState.LogFileKind, 0);
    EXPECT_EQ(form->LogState.ListLogRecordNo, 0);
    EXPECT_EQ(form->LogState.IntegLogRecordNo, 0);
    EXPECT_FALSE(form->LogTimer->Enabled());
}

} // namespace
