// Parts of 36000 records: the split of the ListMeas and IntegMeas files, with the counters
// seeded just below the limit, and the part fields of later parts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "logging/LogFixture.h"
#include "logging/LogNames.h"

namespace {

// Ticks a list log and an integration log by hand and checks how a full file gives way to the next
// part. Both logs are first brought to their first record; the tests then overwrite the live
// counters in the form's state, so the limit is met without 36000 ticks.
class LogSplit : public LogTest
{
protected:
    // A list and an integration log with their first records written at 14:00:03.
    [[nodiscard]] ::testing::AssertionResult StartBothLogs()
    {
        UseClass(2, 0);
        SetListRows({{"V", ""}});
        StartList();
        StartInteg();
        ShowListValues({"230.00 V"});
        form->ItemStore2.ItemValueText[32 + 1] = "1.5 kWh";
        // The integration log holds its first record back until the third poll; with fewer, the
        // last tick would leave the list file alone.
        for (int poll = 0; poll < 3; ++poll)
            Poll();
        // The start skips of the two logs use up seconds 1 and 2, so both first records fall on
        // second 3.
        Tick(At(14, 0, 1));
        Tick(At(14, 0, 2));
        Tick(At(14, 0, 3));
        if (Files() != "IntegMeas-03-001: H R1 | ListMeas-03-001: H R1")
            return ::testing::AssertionFailure() << "the logs began as " << Files();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(LogSplit, Record36001OpensPartTwoWithAFreshHeader)
{
    ASSERT_TRUE(StartBothLogs());
    TLogState& s = form->LogState;
    // The tick at 14:00:04 writes record 36000, which fills the part but does not close it; END
    // comes when the next record is due.
    s.ListLogRecordNo = s.ListLogFileRecords = 35999;
    s.IntegLogRecordNo = s.IntegLogFileRecords = 35999;
    Tick(At(14, 0, 4));
    EXPECT_EQ(Files(), "IntegMeas-03-001: H R1 R36000 | ListMeas-03-001: H R1 R36000");
    const std::string firstPart = Path(kListMeasPathEntry);
    Tick(At(14, 7, 5));
    EXPECT_EQ(Files(), "IntegMeas-03-001: H R1 R36000 END | IntegMeas-03-002: H R36001 | "
                       "ListMeas-03-001: H R1 R36000 END | ListMeas-03-002: H R36001");
    // Later parts keep the stamp of the first records in their names, though part two opens at
    // 14:07:05.
    const std::string stamp = "20251126140003";
    const std::string folderPath = form->MeasResultFolder + "/Temp-" + stamp;
    EXPECT_EQ(firstPart, folderPath + "/Temp_ListMeas-" + stamp + "-001.txt");
    EXPECT_EQ(Path(kListMeasPathEntry), folderPath + "/Temp_ListMeas-" + stamp + "-002.txt");
    EXPECT_EQ(Path(kIntegMeasPathEntry), folderPath + "/Temp_IntegMeas-" + stamp + "-002.txt");
    EXPECT_EQ(form->LogState.ListLogPart, 2);
    EXPECT_EQ(form->LogState.IntegLogPart, 2);
    EXPECT_EQ(form->LogState.ListLogFileRecords, 1);
    EXPECT_EQ(form->LogState.IntegLogFileRecords, 1);
    // The new part's header is dated at the split.
    const std::vector<std::string> lines = Lines(Path(kListMeasPathEntry));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Date:2025/11/26");
    EXPECT_EQ(lines[1], "Time:14:07:05");
    EXPECT_EQ(lines[2], "File_Name:" + Path(kListMeasPathEntry));
    EXPECT_EQ(lines.back(), "     36001       230.00      V    2025/11/26-14:07:05");
}

TEST_F(LogSplit, LaterPartsCountTheirFieldsUp)
{
    ASSERT_TRUE(StartBothLogs());
    TLogState& s = form->LogState;
    const std::string folderPath = form->MeasResultFolder + "/Temp-20251126140003";
    struct Case {
        int Part; // the part that is full
        const char* Field;
        const char* Next;
    };
    const Case cases[] = {{9, "009", "010"}, {99, "099", "100"}};
    int second = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Next);
        s.ListLogPart = c.Part;
        form->LogFilePaths[kListMeasPathEntry] =
            folderPath + "/Temp_ListMeas-20251126140003-" + c.Field + ".txt";
        // Raising the count within the file is enough to bring on the split. The running number is
        // left alone and goes on, so part 010 opens with record 2 and part 100 with record 3.
        s.ListLogFileRecords = 36000;
        Tick(At(14, 0, second++));
        EXPECT_EQ(Path(kListMeasPathEntry), folderPath + "/Temp_ListMeas-20251126140003-" + c.Next + ".txt");
        EXPECT_EQ(Summary(Path(kListMeasPathEntry)), " H R" + std::to_string(s.ListLogRecordNo));
    }
}

} // namespace
