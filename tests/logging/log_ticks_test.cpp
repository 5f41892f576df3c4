// The log timer's tick against scripts of run events: what the files hold after each step.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "logging/LogFixture.h"
#include "logging/LogNames.h"

namespace {

// Plays scripts of run events against the logging code and compares the files on disk after the
// steps that name an expected result. Each script sets up its own model class, interval and
// integration mode, then its steps run in order on one form, so every step builds on the state the
// earlier ones left. Events change the run, while the records are mostly written by the ticks
// between them. Two further tests look at the exact lines and times that ticks write.
enum class Ev {
    StartList,
    // Only asks for the end: the next tick writes one more record, END and the two graph files,
    // even if no value was ever shown.
    StopList,
    StartInteg,
    StopInteg,
    TimeOut, // a Standard-mode integration ran out
    // Comes after StopInteg or TimeOut. A tick between the two writes no integration record; the
    // first tick after this step writes the last one, if the third poll had come.
    IntegEnds,
    // In Manual mode this is what writes END to the integration file. After a Standard time-out
    // END is already there and is not written twice. During a list run the reset also makes way
    // for the next part, 002.
    Reset,
    Poll,
    // The list log writes no record before the first of these, unless the list is stopped.
    Show, // a numeric reply shown in the list
    Tick, // the log timer at second `At` (and `Ms` milliseconds)
    // Acts at once, without a tick: files already begun get the off-line mark and END, logs with
    // no record yet get no file, and the timer stops.
    LostLink,
};

// One event and what must be on disk after it. In "ListMeas-04-001: H R1-3 END" 04 is the second
// in the file name's stamp, 001 the part, H the header and R1-3 the record numbers; the graph
// files have no part.
struct Step {
    Ev Event;
    // Seconds after 14:00:00, read for Tick only; the other events happen at whatever time the
    // clock last held.
    int At = 0;
    int Ms = 0;
    // The files after the step ("-": not checked); the timer after it (-1: not checked).
    const char* Files = "-";
    int Timer = -1;
};

// A named run with its settings. The name also becomes part of the test's name.
struct Script {
    const char* Name;
    // Decides the size of the final graph files: class 1 gives 480 waveform points and 13
    // harmonics, classes 2 and 3 give 600 and 50.
    int ModelClass;
    // The interval as typed by the user. With "5" a first record at second 2 is followed by one at
    // second 7; an empty text records at every tick.
    const char* LogTime;
    // 0 is Manual, 1 is Standard.
    int IntegMode;
    std::vector<Step> Steps;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const Script& s, std::ostream* os) { *os << s.Name; }

// The list rows of the scripts: two items, shown as "230.00 V" and "1.0000 A".
const std::vector<Script> kScripts = {
    {"StartSkipThenFirstValueWait",
     1,
     "1",
     0,
     {{Ev::StartList},
      {Ev::Tick, 1, 0, "", 1},
      {Ev::Tick, 2, 0, ""},
      {Ev::Tick, 3, 0, ""},
      {Ev::Show},
      {Ev::Tick, 4, 0, "ListMeas-04-001: H R1"},
      {Ev::Tick, 5, 0, "ListMeas-04-001: H R1-2"},
      {Ev::StopList},
      {Ev::Tick, 6, 0,
       "GraphTHDMeas-04: H R1-13 END | GraphVAMeas-04: H R1-480 END | ListMeas-04-001: H R1-3 END", 0}}},
    {"IntervalFiveCountsWallClockSeconds",
     2,
     "5",
     0,
     {{Ev::StartList},
      {Ev::Show},
      {Ev::Tick, 1},
      {Ev::Tick, 2, 0, "ListMeas-02-001: H R1"},
      {Ev::Tick, 3},
      {Ev::Tick, 4},
      {Ev::Tick, 5},
      {Ev::Tick, 6, 0, "ListMeas-02-001: H R1"},
      {Ev::Tick, 7, 0, "ListMeas-02-001: H R1-2"},
      // Late ticks add the seconds that passed: 3, then 2 more make the interval.
      {Ev::Tick, 10, 0, "ListMeas-02-001: H R1-2"},
      {Ev::Tick, 12, 0, "ListMeas-02-001: H R1-3"}}},
    {"AnEmptyIntervalRecordsEveryTick",
     2,
     "",
     0,
     {{Ev::StartList},
      {Ev::Show},
      {Ev::Tick, 1},
      {Ev::Tick, 2, 0, "ListMeas-02-001: H R1"},
      {Ev::Tick, 3, 0, "ListMeas-02-001: H R1-2"},
      {Ev::Tick, 4, 0, "ListMeas-02-001: H R1-3"}}},
    {"StopBeforeTheFirstValueStillWritesTheWholeEnd",
     2,
     "1",
     0,
     {{Ev::StartList},
      {Ev::Tick, 1},
      {Ev::Tick, 2, 0, ""},
      {Ev::StopList},
      {Ev::Tick, 3, 0,
       "GraphTHDMeas-03: H R1-50 END | GraphVAMeas-03: H R1-600 END | ListMeas-03-001: H R1 END", 0},
      {Ev::Tick, 4, 0,
       "GraphTHDMeas-03: H R1-50 END | GraphVAMeas-03: H R1-600 END | ListMeas-03-001: H R1 END"}}},
    {"IntegrationWaitsForItsThirdPoll",
     2,
     "1",
     0,
     {{Ev::StartInteg},
      {Ev::Tick, 1, 0, "", 1},
      {Ev::Poll},
      {Ev::Tick, 2, 0, ""},
      {Ev::Poll},
      {Ev::Tick, 3, 0, ""},
      {Ev::Poll},
      {Ev::Tick, 4, 0, "IntegMeas-04-001: H R1"},
      {Ev::Tick, 5, 0, "IntegMeas-04-001: H R1-2"},
      {Ev::StopInteg},
      {Ev::IntegEnds},
      {Ev::Tick, 6, 0, "IntegMeas-04-001: H R1-3", 0},
      {Ev::Reset, 0, 0, "IntegMeas-04-001: H R1-3 END"}}},
    {"AnIntegrationEndedBeforeItsThirdPollStopsTheTimerWithoutARecord",
     2,
     "1",
     0,
     {{Ev::StartInteg},
      {Ev::Tick, 1},
      {Ev::Poll},
      {Ev::StopInteg},
      {Ev::IntegEnds},
      {Ev::Tick, 2, 0, "", 0}}},
    {"AStandardTimeOutBeforeTheThirdPollStopsTheTimerWithoutAFile",
     2,
     "1",
     1,
     {{Ev::StartInteg},
      {Ev::Poll},
      {Ev::Tick, 1, 0, "", 1},
      {Ev::Poll},
      {Ev::TimeOut},
      {Ev::IntegEnds},
      {Ev::Tick, 2, 0, "", 0}}},
    {"AnIntegrationEndedBeforeItsThirdPollBesideAListRunLeavesTheListLogRunning",
     1,
     "1",
     0,
     {{Ev::StartList},
      {Ev::Show},
      {Ev::Tick, 1},
      {Ev::Tick, 2, 0, "ListMeas-02-001: H R1"},
      {Ev::StartInteg},
      {Ev::Tick, 3, 0, "ListMeas-02-001: H R1"},
      {Ev::Poll},
      {Ev::StopInteg},
      {Ev::IntegEnds},
      {Ev::Tick, 4, 0, "ListMeas-02-001: H R1-2", 1},
      {Ev::StopList},
      // The ended integration holds nothing back: the list's stop ends the run at the next tick.
      {Ev::Tick, 5, 0,
       "GraphTHDMeas-02: H R1-13 END | GraphVAMeas-02: H R1-480 END | ListMeas-02-001: H R1-3 END", 0}}},
    {"AStandardTimeOutEndsTheFileOnce",
     2,
     "1",
     1,
     {{Ev::StartInteg},
      {Ev::Poll},
      {Ev::Poll},
      {Ev::Poll},
      {Ev::Tick, 1},
      {Ev::Tick, 2, 0, "IntegMeas-02-001: H R1"},
      {Ev::TimeOut},
      {Ev::IntegEnds},
      {Ev::Tick, 3, 0, "IntegMeas-02-001: H R1-2 END", 0},
      {Ev::Reset, 0, 0, "IntegMeas-02-001: H R1-2 END"}}},
    {"AListStartThatArmsTheRunningIntegratorWaitsThreeTicks",
     3,
     "1",
     0,
     {{Ev::StartInteg}, // the integrator is already running (its own start logged nothing yet)
      {Ev::Poll},
      {Ev::Poll},
      {Ev::Poll},
      {Ev::Show},
      {Ev::StartList},
      {Ev::Show},
      {Ev::Tick, 1, 0, ""},
      {Ev::Tick, 2, 0, ""},
      {Ev::Tick, 3, 0, "IntegMeas-03-001: H R1 | ListMeas-03-001: H R1"},
      {Ev::StopList},
      {Ev::Tick, 4, 0,
       "GraphTHDMeas-03: H R1-50 END | GraphVAMeas-03: H R1-600 END | IntegMeas-03-001: H R1-2 | "
       "ListMeas-03-001: H R1-2 END",
       1}}},
    {"AResetWhileMeasuringBeginsTheNextIntegrationPart",
     4,
     "1",
     0,
     {{Ev::StartList},
      {Ev::StartInteg},
      {Ev::Show},
      {Ev::Poll},
      {Ev::Poll},
      {Ev::Poll},
      {Ev::Tick, 1},
      {Ev::Tick, 2},
      {Ev::Tick, 3, 0, "IntegMeas-03-001: H R1 | ListMeas-03-001: H R1"},
      {Ev::StopInteg},
      {Ev::Tick, 4, 0, "IntegMeas-03-001: H R1 | ListMeas-03-001: H R1-2"},
      {Ev::IntegEnds},
      {Ev::Tick, 5, 0, "IntegMeas-03-001: H R1-2 | ListMeas-03-001: H R1-3"},
      {Ev::Reset, 0, 0, "IntegMeas-03-001: H R1-2 END | ListMeas-03-001: H R1-3"},
      // The new part waits for the next start; its due record ends each tick after the list's.
      {Ev::Tick, 6, 0, "IntegMeas-03-001: H R1-2 END | ListMeas-03-001: H R1-4"},
      {Ev::StartInteg},
      // The integration log's start skip ends the tick before the list log's turn.
      {Ev::Tick, 7, 0, "IntegMeas-03-001: H R1-2 END | ListMeas-03-001: H R1-4"},
      {Ev::Poll},
      {Ev::Poll},
      {Ev::Poll},
      {Ev::Tick, 8, 0, "IntegMeas-03-001: H R1-2 END | IntegMeas-03-002: H R1 | ListMeas-03-001: H R1-5"},
      {Ev::Tick, 9, 0, "IntegMeas-03-001: H R1-2 END | IntegMeas-03-002: H R1-2 | ListMeas-03-001: H R1-6"}}},
    {"ALostLinkMarksTheOpenLogsOffLineThenEnd",
     1,
     "1",
     0,
     {{Ev::StartList},
      {Ev::StartInteg},
      {Ev::Show},
      {Ev::Poll},
      {Ev::Poll},
      {Ev::Poll},
      {Ev::Tick, 1},
      {Ev::Tick, 2},
      {Ev::Tick, 3, 0, "IntegMeas-03-001: H R1 | ListMeas-03-001: H R1"},
      {Ev::LostLink, 0, 0, "IntegMeas-03-001: H R1 OFF END | ListMeas-03-001: H R1 OFF END", 0}}},
    {"ALostLinkBeforeTheFirstRecordWritesNothing",
     2,
     "1",
     0,
     {{Ev::StartList}, {Ev::StartInteg}, {Ev::Tick, 1}, {Ev::LostLink, 0, 0, "", 0}}},
    {"AStopWhileTheIntegratorRunsKeepsTheTimerForTheIntegrationLog",
     2,
     "1",
     0,
     {{Ev::StartInteg},
      {Ev::Poll},
      {Ev::Poll},
      {Ev::Poll},
      {Ev::Tick, 1},
      {Ev::Tick, 2, 0, "IntegMeas-02-001: H R1"},
      {Ev::StartList},
      {Ev::Show},
      {Ev::Tick, 3},
      // The list log's start skip ended tick 3 before the integration log's turn.
      {Ev::Tick, 4, 0, "IntegMeas-02-001: H R1-2 | ListMeas-02-001: H R1"},
      {Ev::StopList},
      {Ev::Tick, 5, 0,
       "GraphTHDMeas-02: H R1-50 END | GraphVAMeas-02: H R1-600 END | IntegMeas-02-001: H R1-3 | "
       "ListMeas-02-001: H R1-2 END",
       1},
      {Ev::Tick, 6, 0,
       "GraphTHDMeas-02: H R1-50 END | GraphVAMeas-02: H R1-600 END | IntegMeas-02-001: H R1-4 | "
       "ListMeas-02-001: H R1-2 END",
       1}}},
};

// Adds the script parameter to the common log fixture. WithParamInterface is used because LogTest
// already brings the test base class.
class LogTicks : public LogTest, public ::testing::WithParamInterface<Script>
{
protected:
    // Turns one step into a call and checks nothing itself, so the test can compare files and
    // timer after every kind of event in one place.
    void Run(const Step& step)
    {
        TQELForm& f = *form;
        switch (step.Event) {
        case Ev::StartList:
            StartList();
            break;
        case Ev::StopList:
            StopList();
            break;
        case Ev::StartInteg:
            StartInteg();
            break;
        case Ev::StopInteg:
            StopInteg();
            break;
        case Ev::TimeOut:
            // The same path as a user's stop; the text passed along is what marks it as a run-out.
            StopInteg("Timeout");
            break;
        case Ev::IntegEnds:
            IntegrationEnds();
            break;
        case Ev::Reset:
            ResetInteg();
            break;
        case Ev::Poll:
            Poll();
            break;
        case Ev::Show:
            // One value for each of the two rows that the test sets up, in their order.
            ShowListValues({"230.00 V", "1.0000 A"});
            break;
        case Ev::Tick:
            Tick(At(14, 0, step.At).addMSecs(step.Ms));
            break;
        case Ev::LostLink:
            // Called on the form directly, so the script decides the moment and no real connection
            // has to break.
            f.GoOffline();
            break;
        }
    }
};

TEST_P(LogTicks, FilesAfterEachStep)
{
    const Script& script = GetParam();
    TQELForm& f = *form;
    UseClass(script.ModelClass, 0);
    // The rows must stand before the first step, since Show fills them by position.
    SetListRows({{"V", "1"}, {"I", "1"}});
    f.LogTimeEdit->SetText(script.LogTime);
    f.IntegMode->SetItemIndex(script.IntegMode);
    // Given to the Manual scripts too. The run-out itself comes from the TimeOut step, not from
    // this time: one script times out after the tick at second 2.
    f.IntegSetTimeSSEdit->SetText("5");
    // Held before the first step, so that starts made ahead of any tick do not see the real time.
    HoldWallClock(At(14, 0, 0));
    int number = 0;
    for (const Step& step : script.Steps) {
        // Counted from 1 and for unchecked steps too, so the number in a failure message can be
        // counted off in the script.
        ++number;
        SCOPED_TRACE("step " + std::to_string(number));
        Run(step);
        // An empty string is a check as well: it demands that no log file exists yet. Only "-"
        // skips the comparison.
        if (std::string(step.Files) != "-") {
            // A mismatch does not end the script, so the later steps show how the difference
            // carries on.
            EXPECT_EQ(Files(), step.Files);
        }
        if (step.Timer != -1) {
            EXPECT_EQ(f.LogTimer->Enabled(), step.Timer == 1);
        }
    }
    // Holds for the whole script, lost links included.
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

// GoogleTest builds the test names from these, so each script name must be unique and made of
// letters and digits, without blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(Scripts, LogTicks, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<Script>& info) { return info.param.Name; });

using LogTicksAlone = LogTest;

// Two ticks in one second: the second waits for the next second and records with it.
TEST_F(LogTicksAlone, ATickInTheSameSecondWaitsForTheNextSecond)
{
    TQELForm& f = *form;
    // The second argument is the log format: 1 gives comma-separated lines, where 0 gives padded
    // columns.
    UseClass(2, 1);
    SetListRows({{"V", ""}});
    StartList();
    ShowListValues({"230.00 V"});
    // Used up by the list log's start skip; the first record comes with the next tick.
    Tick(At(14, 0, 9));
    Tick(At(14, 0, 10).addMSecs(100));
    // Second 10 already has its record, so this tick sleeps 40 times 10 ms, from .600 to
    // 14:00:11.000, and records there.
    Tick(At(14, 0, 10).addMSecs(600));
    const std::vector<std::string> lines = Lines(Path(kListMeasPathEntry));
    // Seven lines of header, the column names being the last, then the two records.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[7], "1,230.00,V,2025/11/26-14:00:10,");
    EXPECT_EQ(lines[8], "2,230.00,V,2025/11/26-14:00:11,");
    // The stored stamp is the one reached by waiting, so the next tick counts its seconds from 11
    // and not from 10.
    EXPECT_EQ(f.LogState.ListLogStamp, "11/26/2025 14:00:11");
    // The wait slept in 10 ms steps to the next second.
    EXPECT_EQ(WallClockNow().time().msec(), 0);
}

// A late tick records the time it came, not the time it was due.
TEST_F(LogTicksAlone, ALateTickRecordsItsOwnTime)
{
    UseClass(1, 0);
    SetListRows({{"V", ""}});
    StartList();
    ShowListValues({"230.00 V"});
    Tick(At(14, 0, 1));
    Tick(At(14, 0, 2));
    // Seven seconds after the first record, yet it writes a single one: missed seconds are not
    // made up for.
    Tick(At(14, 0, 9));
    const std::vector<std::string> lines = Lines(Path(kListMeasPathEntry));
    // Seven header lines and two records; a record for each second passed would have made 15
    // lines.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[8], "         2       230.00      V    2025/11/26-14:00:09");
}

} // namespace
