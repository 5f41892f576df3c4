// Logged runs end to end against the simulated instrument: a list measurement to its final
// snapshot, a link closed at a given poll, an integration with fixed integrated values, and
// a run folder that cannot be made.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "link/IoType.h"
#include "logging/LogNames.h"
#include "measure/RunFixture.h"
#include "platform/ThreadComponent.h"

namespace {

class LogRun : public RunTest
{
protected:
    [[nodiscard]] ::testing::AssertionResult
    ConnectLogged(TestLink link, const std::string& model,
                  const std::function<void(sim::Instrument&)>& prepare = {})
    {
        if (auto connected = Connect(link, model, prepare); !connected)
            return connected;
        if (!measResult.isValid())
            return ::testing::AssertionFailure() << "no folder for the results";
        form->MeasResultFolder = measResult.path().toStdString();
        form->LogCheck->SetChecked(true);
        return ::testing::AssertionSuccess();
    }

    void TearDown() override
    {
        if (form && form->MeasTimer->Enabled()) {
            form->MeasTimer->SetEnabled(false);
            form->StopReaderThread();
            form->WaitForReaderIdle();
        }
        RunTest::TearDown();
    }

    // The integrator's Start without a measuring run, with logging on.
    [[nodiscard]] ::testing::AssertionResult StartIntegrationOnly()
    {
        form->IntegStartBtn->Click();
        if (form->IntegState.Integrating != 1)
            return ::testing::AssertionFailure() << "the integration did not start: " << Texts();
        return ::testing::AssertionSuccess();
    }

    static std::vector<std::string> Lines(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos) {
                lines.push_back(text.substr(start) + "<no CR LF>");
                break;
            }
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    // The records of a file: the lines that start with their number.
    static std::vector<std::string> Records(const std::vector<std::string>& lines)
    {
        std::vector<std::string> records;
        for (const std::string& line : lines) {
            const size_t first = line.find_first_not_of(' ');
            if (first != std::string::npos && std::isdigit(static_cast<unsigned char>(line[first])))
                records.push_back(line);
        }
        return records;
    }

    QTemporaryDir measResult;
};

TEST_F(LogRun, ALoggedListRunWritesItsRecordsThenItsSnapshotOnce)
{
    ASSERT_TRUE(ConnectLogged(TestLink::LAN, "QEL-4201", [](sim::Instrument& instrument) {
        instrument.SetItemField("U", 0, "230.00E+00");
    }));
    TQELForm& f = *form;
    f.LogFormat->SetItemIndex(1);
    f.VoltCurrentGraph->SetChecked(true);
    PressStart();
    ASSERT_TRUE(WaitUntil([&] { return f.LogState.ListLogRecordNo >= 3; })) << State();
    f.MeasItemStopBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return !f.LogTimer->Enabled(); })) << State();
    EXPECT_EQ(f.LogState.LogFileKind, 0);
    EXPECT_EQ(f.LogState.ListLogFinalSnapshot, 0);

    const std::vector<std::string> list = Lines(f.LogFilePaths[kListMeasPathEntry]);
    ASSERT_GE(list.size(), 11u);
    EXPECT_EQ(list[6], "Record_No,V_1,Unit,I_2,Unit,P_3,Unit,VA_4,Unit,VAR_5,Unit,PF_6,Unit,VHz_7,Unit,"
                       "IHz_8,Unit,THDV_9,Unit,THDI_10,Unit,Time,");
    const std::vector<std::string> records = Records(list);
    EXPECT_EQ(static_cast<int>(records.size()), f.LogState.ListLogRecordNo);
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].rfind(std::to_string(i + 1) + ",230.00,V,", 0), 0u) << records[i];
    EXPECT_EQ(list.back(), "**********END**********");

    const std::vector<std::string> wave = Lines(f.LogFilePaths[kGraphVAMeasPathEntry]);
    ASSERT_EQ(wave.size(), 6u + 1u + 600u + 1u);
    EXPECT_EQ(wave[6], "Record_No,Voltage,Unit,Current,Unit,");
    EXPECT_EQ(wave[7].rfind("1,", 0), 0u);
    EXPECT_EQ(wave.back(), "**********END**********");
    EXPECT_EQ(wave[7].substr(wave[7].size() - 1), ",");

    const std::vector<std::string> harmonics = Lines(f.LogFilePaths[kGraphTHDMeasPathEntry]);
    ASSERT_EQ(harmonics.size(), 6u + 5u + 1u + 50u + 1u);
    EXPECT_EQ(harmonics[11], "THD_No,Voltage,Unit,V_Hdf,Unit,Current,Unit,I_Hdf,Unit,");
    EXPECT_EQ(harmonics.back(), "**********END**********");
    EXPECT_TRUE(MessageBoxes::Texts().empty()) << Texts();

    // The class 2 snapshot ends with its five chart bitmaps beside the files.
    for (int entry : {4, 5, 10, 11, 16})
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(f.LogFilePaths[entry])))
            << f.LogFilePaths[entry];

    // Nothing more is written once the run has ended.
    const size_t written = Lines(f.LogFilePaths[kListMeasPathEntry]).size();
    PumpEvents(300);
    EXPECT_EQ(Lines(f.LogFilePaths[kListMeasPathEntry]).size(), written);
}

// A three-element run's snapshot: each element's bitmaps carry their own title, so no two title
// strips of one kind of chart are alike.
TEST_F(LogRun, EachElementsBitmapsOfAThreeElementRunCarryTheirOwnTitles)
{
    ASSERT_TRUE(ConnectLogged(TestLink::LAN, "QEL-4203"));
    TQELForm& f = *form;
    f.VoltCurrentGraph->SetChecked(true);
    PressStart();
    ASSERT_TRUE(WaitUntil([&] { return f.LogState.ListLogRecordNo >= 2; })) << State();
    f.MeasItemStopBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return !f.LogTimer->Enabled(); })) << State();
    EXPECT_TRUE(MessageBoxes::Texts().empty()) << Texts();

    // The strip across the top of a bitmap that holds the chart's title.
    auto titleStrip = [&](int entry) {
        const QImage image(QString::fromStdString(f.LogFilePaths[static_cast<size_t>(entry)]));
        EXPECT_FALSE(image.isNull()) << f.LogFilePaths[static_cast<size_t>(entry)];
        return image.copy(0, 0, image.width(), 45).convertToFormat(QImage::Format_RGB32);
    };
    // Per kind of chart the entries of elements 1, 2 and 3.
    const int kinds[][3] = {{4, 6, 8}, {5, 7, 9}, {10, 12, 14}, {11, 13, 15}, {16, 17, 18}};
    for (const auto& entries : kinds) {
        SCOPED_TRACE(f.LogFilePaths[static_cast<size_t>(entries[0])]);
        const QImage strips[] = {titleStrip(entries[0]), titleStrip(entries[1]), titleStrip(entries[2])};
        EXPECT_NE(strips[0], strips[1]);
        EXPECT_NE(strips[0], strips[2]);
        EXPECT_NE(strips[1], strips[2]);
    }
}

TEST_F(LogRun, ALinkClosedAtAGivenPollEndsTheLogWithOffLineThenEnd)
{
    ASSERT_TRUE(ConnectLogged(TestLink::LAN, "QEL-4201", [](sim::Instrument& instrument) {
        sim::Fault close = sim::Fault::Make(sim::FaultKind::CloseConnection, ":NUMERIC:VALUE?");
        close.exact = true;
        close.skip = 8;
        instrument.AddFault(close);
    }));
    TQELForm& f = *form;
    PressStart();
    // The client sees the connection go and takes the window off-line.
    ASSERT_TRUE(WaitUntil([&] { return f.Connected == 0; })) << State();
    EXPECT_FALSE(f.LogTimer->Enabled());
    const std::vector<std::string> list = Lines(f.LogFilePaths[kListMeasPathEntry]);
    ASSERT_GE(list.size(), 10u);
    EXPECT_FALSE(Records(list).empty());
    EXPECT_EQ(list[list.size() - 2], "**********OffLine**********");
    EXPECT_EQ(list.back(), "**********END**********");
    EXPECT_EQ(std::count(list.begin(), list.end(), "**********OffLine**********"), 1);
    EXPECT_GE(CountOf(":NUMERIC:VALUE?"), 9u);
    // The window says the link is lost, once.
    EXPECT_EQ(Texts(), "''Tessivar'' Connection Off-Line !\n");
}

TEST_F(LogRun, AnIntegrationLogHoldsTheFixedIntegratedValuesOfEveryGroup)
{
    ASSERT_TRUE(ConnectLogged(TestLink::LAN, "QEL-4203", [](sim::Instrument& instrument) {
        const char* keywords[] = {"WH", "WHP", "WHM", "AH", "AHP", "AHM"};
        for (int part = 0; part < 4; ++part)
            for (int q = 0; q < 6; ++q)
                instrument.SetItemField(keywords[q], part,
                                        std::to_string(part + 1) + "." + std::to_string(q) + "000E+03");
    }));
    TQELForm& f = *form;
    f.IntegMode->SetItemIndex(0);
    ASSERT_TRUE(StartIntegrationOnly());
    ASSERT_TRUE(WaitUntil([&] { return f.LogState.IntegLogRecordNo >= 2; })) << State();
    ASSERT_TRUE(WaitUntil([&] { return f.ExchangeState.ReplyHandled == 1; }));
    f.IntegStopBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return !f.LogTimer->Enabled(); })) << State();

    const std::vector<std::string> integ = Lines(f.LogFilePaths[kIntegMeasPathEntry]);
    ASSERT_GE(integ.size(), 12u);
    EXPECT_EQ(integ[5], "Mode:  Manual");
    EXPECT_EQ(integ[6], "Function:  Watt");
    EXPECT_EQ(integ[7], "SetTime:      NULL");
    const std::vector<std::string> records = Records(integ);
    // The last record comes from the reply after the stop's last polls; no END in Manual mode.
    EXPECT_EQ(static_cast<int>(records.size()), f.LogState.IntegLogRecordNo);
    EXPECT_GE(records.size(), 3u);
    // Each value cell "%12s " and unit cell "%6s " after the record number "%10s ".
    std::string cells;
    for (int part = 1; part <= 4; ++part)
        for (int q = 0; q < 6; ++q)
            cells += "      " + std::to_string(part) + "." + std::to_string(q) + "000" +
                     (q < 3 ? "    kWh " : "    kAh ");
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string number = std::to_string(i + 1);
        EXPECT_EQ(records[i].substr(0, 11 + cells.size()),
                  std::string(10 - number.size(), ' ') + number + " " + cells);
    }
    EXPECT_NE(integ.back(), "**********END**********");
    EXPECT_EQ(f.LogState.LogFileKind, 1); // the list log armed by the integrator's Start waits
}

// An integration stopped before its third poll writes no record and ends the log as a finished
// run does: the list run that follows logs at its own interval, and an integrator started beside
// it leaves the list log running.
TEST_F(LogRun, AnIntegrationStoppedAtOnceLeavesTheNextRunsLogsWhole)
{
    ASSERT_TRUE(ConnectLogged(TestLink::LAN, "QEL-4201"));
    TQELForm& f = *form;
    f.IntegMode->SetItemIndex(0);
    ASSERT_TRUE(StartIntegrationOnly());
    ASSERT_TRUE(WaitUntil([&] {
        return f.IntegState.IntegPollCount >= 1 && f.ExchangeState.ReplyHandled == 1;
    })) << State();
    f.IntegStopBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return !f.MeasTimer->Enabled(); })) << State();
    EXPECT_LT(f.IntegState.IntegPollCount, 3);
    EXPECT_TRUE(WaitUntil([&] { return !f.LogTimer->Enabled(); }, 3000))
        << "stop requested " << int(f.LogState.LogStopRequested) << ", integration stop "
        << int(f.LogState.IntegLogStop);
    EXPECT_EQ(f.LogState.IntegLogRecordNo, 0);
    EXPECT_EQ(f.LogState.IntegLogStop, 0);
    // The reset ends the integration as the user does before the next run.
    f.IntegResetBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return !f.IntegBtnTimer->Enabled(); })) << State();

    f.LogTimeEdit->SetText("2");
    f.MeasItemStartBtn->Click();
    ASSERT_EQ(f.Measuring, 1) << Texts();
    EXPECT_EQ(f.LogState.LogInterval, 2);
    ASSERT_TRUE(WaitUntil([&] { return f.LogState.ListLogRecordNo >= 1; })) << State();
    f.IntegStartBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return f.LogState.IntegLogRecordNo >= 1; })) << State();
    const int listAtIntegration = f.LogState.ListLogRecordNo;
    ASSERT_TRUE(WaitUntil([&] { return f.LogState.ListLogRecordNo >= listAtIntegration + 2; }))
        << "list records " << f.LogState.ListLogRecordNo << ", log timer " << f.LogTimer->Enabled();
    EXPECT_TRUE(f.LogTimer->Enabled());
    EXPECT_EQ(f.Measuring, 1);

    f.MeasItemStopBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return f.LogState.LogFileKind == 0; })) << State();
    ASSERT_TRUE(WaitUntil([&] { return f.ExchangeState.ReplyHandled == 1; })) << State();
    f.IntegStopBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return !f.LogTimer->Enabled(); })) << State();

    // Each list record but the last (the stop's) came two counted seconds or more after the one before.
    const std::vector<std::string> records = Records(Lines(f.LogFilePaths[kListMeasPathEntry]));
    ASSERT_EQ(static_cast<int>(records.size()), f.LogState.ListLogRecordNo);
    ASSERT_GE(records.size(), 4u);
    std::vector<QDateTime> times;
    for (const std::string& record : records)
        times.push_back(QDateTime::fromString(QString::fromStdString(record.substr(record.size() - 19)),
                                              QStringLiteral("yyyy/MM/dd-HH:mm:ss")));
    for (size_t i = 1; i + 1 < times.size(); ++i)
        EXPECT_GE(times[i - 1].secsTo(times[i]), 2) << records[i];
    EXPECT_GE(Records(Lines(f.LogFilePaths[kIntegMeasPathEntry])).size(), 2u);
    EXPECT_TRUE(MessageBoxes::Texts().empty()) << Texts();
}

// An integrator started before the list run's first reply, on an instrument on auto range: the
// waveform is scaled by the ranges the replies report, and the snapshot holds it.
TEST_F(LogRun, AWaveformLoggedWhileIntegratingFollowsTheReportedRanges)
{
    ASSERT_TRUE(ConnectLogged(TestLink::LAN, "QEL-4201"));
    TQELForm& f = *form;
    ASSERT_TRUE(f.VoltAutoCheckBox1->Checked());
    ASSERT_TRUE(f.CurrentAutoCheckBox1->Checked());
    // No range has been reported yet: the recall of an auto range gives no scale.
    f.RangeState.AdVoltScale = f.RangeState.AdCurrentScale = 0;
    f.LogFormat->SetItemIndex(1);
    f.VoltCurrentGraph->SetChecked(true);
    f.IntegMode->SetItemIndex(0);
    ASSERT_TRUE(StartIntegrationOnly());
    f.MeasItemStartBtn->Click();
    ASSERT_EQ(f.Measuring, 1) << Texts();
    // The first waveform may come before any range was reported, so it is drawn flat; wait for one
    // drawn after the ranges came (without the scale following them, none ever is).
    auto drawn = [&] {
        const auto& volt = f.WaveVolt[0];
        const auto& current = f.WaveCurrent[0];
        return std::any_of(volt.begin(), volt.end(), [](double v) { return v != 0; }) &&
               std::any_of(current.begin(), current.end(), [](double v) { return v != 0; });
    };
    ASSERT_TRUE(WaitUntil([&] { return f.LogState.ListLogRecordNo >= 2 && drawn(); })) << State();
    EXPECT_GT(f.RangeState.AdVoltScale, 0);
    EXPECT_GT(f.RangeState.AdCurrentScale, 0);
    f.MeasItemStopBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return f.LogState.LogFileKind == 0; })) << State();

    const std::vector<std::string> wave = Lines(f.LogFilePaths[kGraphVAMeasPathEntry]);
    ASSERT_EQ(wave.size(), 6u + 1u + 600u + 1u);
    int voltPoints = 0, currentPoints = 0;
    for (size_t row = 7; row < 7 + 600; ++row) {
        const QStringList cells = QString::fromStdString(wave[row]).split(QLatin1Char(','));
        ASSERT_GE(cells.size(), 5) << wave[row];
        voltPoints += cells[1] != QStringLiteral("0.000") && cells[1] != QStringLiteral("-0.000");
        currentPoints += cells[3] != QStringLiteral("0.000") && cells[3] != QStringLiteral("-0.000");
    }
    EXPECT_GT(voltPoints, 100) << wave[7];
    EXPECT_GT(currentPoints, 100) << wave[7];

    ASSERT_TRUE(WaitUntil([&] { return f.ExchangeState.ReplyHandled == 1; })) << State();
    f.IntegStopBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return !f.LogTimer->Enabled(); })) << State();
    EXPECT_TRUE(MessageBoxes::Texts().empty()) << Texts();
}

TEST_F(LogRun, ARunFolderThatCannotBeMadeLogsNothingAndTheRunGoesOn)
{
    ASSERT_TRUE(ConnectLogged(TestLink::LAN, "QEL-4102"));
    TQELForm& f = *form;
    const std::string blocker = measResult.path().toStdString() + "/file";
    std::ofstream{blocker};
    f.MeasResultFolder = blocker + "/MeasResult";
    PressStart();
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 6 && !f.ListMeasGrid->Cells(2, 1).isEmpty(); })) << State();
    EXPECT_EQ(f.Measuring, 1);
    EXPECT_TRUE(f.MeasTimer->Enabled());
    EXPECT_TRUE(f.LogTimer->Enabled());
    EXPECT_EQ(f.LogState.ListLogRecordNo, 0);
    f.MeasItemStopBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return !f.LogTimer->Enabled(); })) << State();
    EXPECT_EQ(f.LogState.LogFileKind, 0);
    EXPECT_EQ(QDir(measResult.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"file"});
    EXPECT_TRUE(MessageBoxes::Texts().empty()) << Texts();
    EXPECT_EQ(f.OffLine, 0);
}

} // namespace
