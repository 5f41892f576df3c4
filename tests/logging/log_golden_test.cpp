// One scripted logged run per model class, with fixed values and a held clock, gives its
// ListMeas, IntegMeas, GraphVAMeas and GraphTHDMeas files byte for byte.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "logging/LogFixture.h"
#include "logging/LogNames.h"

namespace {

// Plays one scripted logged run per model class, a second at a time, and compares its four text
// files with stored golden files. kRuns gives the settings and two sets of list values, the
// fixture's helpers set the run flags and tick, and the two Fill methods put integrated, waveform
// and harmonic values into the form between ticks. Order matters: a value has to be in place
// before the tick that logs it. The script is the same for each class up to the integration's
// stop, where the Ending chooses the caption and whether a reset follows.
enum class Ending { TimeOut, StopAndReset };

struct GoldenRun {
    const char* Golden; // file stem in the golden folder
    int ModelClass;
    int LogFormat;
    const char* LogName;
    int IntegMode;
    // Hours, minutes and seconds in this order: class3_txt sets 1, 2 and 3.
    const char* SetTime[3];
    Ending End;
    // Rows and both value lists go by position: value i is shown beside name i in grid row i + 1.
    // ValuesA is in the list at the first record, ValuesB replaces it afterwards.
    std::vector<std::pair<QString, QString>> Rows;
    std::vector<QString> ValuesA;
    std::vector<QString> ValuesB;
};

// Both formats and several kinds of cell are covered: a number with its unit, Error, a bare
// number, a number with a trailing space and an empty text.
const GoldenRun kRuns[] = {
    {"class1_txt",
     1,
     0,
     "",
     1,
     {"0", "0", "5"},
     Ending::TimeOut,
     {{"Vrms", ""}, {"Irms", ""}, {"P", ""}},
     {"230.05 V", "Error", "1.5"},
     {"229.98 V", "5 ", ""}},
    {"class2_csv",
     2,
     1,
     "Line\\2",
     0,
     {"0", "0", "0"},
     Ending::StopAndReset,
     {{"V", ""}, {"I", ""}, {"P", ""}},
     {"12.345 mV", "0.5000 A", "1.2345 kW"},
     {"Error", "0.5001 A", "1.2346 kW"}},
    {"class3_txt",
     3,
     0,
     "Rig3",
     2,
     {"1", "2", "3"},
     Ending::StopAndReset,
     {{"V", "1"}, {"I", "2"}, {"P", "Sigma"}},
     {"230.00 V", "1.0000 A", "690.00 W"},
     {"230.01 V", "1.0001 A", "Error"}},
    {"class4_csv",
     4,
     1,
     "Rig 4",
     1,
     {"1", "0", "0"},
     Ending::TimeOut,
     {{"V", "1"}, {"I", "3"}, {"P", "Sigma"}},
     {"120.00 V", "2.0000 A", "480.00 W"},
     {"120.02 V", "Error", "480.10 W"}},
};

// GoogleTest finds this function by the parameter's type; without it a failing case would be
// printed as raw bytes.
void PrintTo(const GoldenRun& run, std::ostream* os) { *os << run.Golden; }

class LogGolden : public LogTest, public ::testing::WithParamInterface<GoldenRun>
{
protected:
    // The integrated quantities as the numeric store holds them; on class 4 the element 2
    // group is never asked for and stays empty.
    void FillIntegTexts()
    {
        TQELForm& f = *form;
        // Class 1 has its six texts in ItemStore: q = 0 goes to 20 + 0 + 1 = 21, q = 5 to 26.
        if (f.ModelClass == 1) {
            const char* texts[] = {"12.345 kWh", "Error", "1.5", "", "-3.2 mAh", "0.0001 Ah"};
            for (int q = 0; q < 6; ++q)
                f.ItemStore.ItemValueText[static_cast<size_t>(20 + q + 1)] = texts[q];
            return;
        }
        const int groups = f.ModelClass >= 3 ? 4 : 1;
        for (int g = 0; g < groups; ++g) {
            for (int q = 0; q < 6; ++q) {
                // The text tells its own place: g = 2, q = 4 gives "3.40 mAh" at entry 2 * 50 + 32
                // + 4 + 1 = 137, so a mixed-up column shows in the file.
                std::string text =
                    std::to_string(g + 1) + "." + std::to_string(q) + "0 " + (q < 3 ? "kWh" : "mAh");
                if (g == 0 && q == 1)
                    text = "Error";
                if (f.ModelClass == 4 && g == 1)
                    text.clear();
                f.ItemStore2.ItemValueText[static_cast<size_t>(g * 50 + 32 + q + 1)] = text;
            }
        }
    }

    void FillSnapshotStores()
    {
        TQELForm& f = *form;
        const char* voltUnits[] = {"V", "kV", "V"};
        const char* currentUnits[] = {"A", "mA", "mA"};
        for (int e = 0; e < 3; ++e) {
            const size_t el = static_cast<size_t>(e);
            for (int i = 0; i < 600; ++i) {
                // Repeating ramps: for e = 0 the voltage climbs from -160.25 to 158.25 over 50
                // samples and the current from -1.0 to 1.375 over 20. The steps and offsets are
                // exact in binary, so the ramps carry no rounding error into the comparison.
                f.WaveVolt[el][static_cast<size_t>(i)] = (i % 50) * 6.5 - 160.25 + e;
                f.WaveCurrent[el][static_cast<size_t>(i)] = (i % 20) * 0.125 - 1.0 - e * 0.5;
            }
            f.WaveVoltUnit[el] = voltUnits[e];
            f.WaveCurrentUnit[el] = currentUnits[e];
        }
        // The first two samples leave the ramp for values that are harder to format: three
        // decimals, five digits before the point and a very small negative number.
        f.WaveVolt[0][0] = 325.127;
        f.WaveCurrent[0][0] = -0.25;
        f.WaveVolt[0][1] = 12345.678;
        f.WaveCurrent[0][1] = -0.0004;

        if (f.ModelClass <= 2) {
            // The grid columns count from 1 and the arrays from 0, so column 3 of row 2 gets
            // "12.34 m". Stray spaces, a prefix and empty cells are there on purpose.
            const QString order1[] = {"230.12 ", "100.00", "12.34 m", ""};
            const QString order2[] = {"0.5", "0.21", " 1.5 ", "12.2"};
            for (int column = 1; column <= 4; ++column) {
                f.HarmonicsGrid->SetCells(column, 2, order1[column - 1]);
                f.HarmonicsGrid->SetCells(column, 3, order2[column - 1]);
            }
            f.HarmPFEdit->SetText("0.9876");
            f.HarmFreqVEdit->SetText("50.000 Hz");
            f.HarmTHDVEdit->SetText("");
            f.HarmFreqIEdit->SetText("50.001 Hz");
            f.HarmTHDIEdit->SetText("12.3 %");
            return;
        }
        for (int e = 0; e < 3; ++e) {
            const size_t el = static_cast<size_t>(e);
            f.HarmVoltText[el][0] = std::to_string(230 + e) + ".00";
            f.HarmVoltText[el][1] = "1.25";
            f.HarmCurrentText[el][0] = "500.0";
            f.HarmVoltPctText[el][0] = "100.00";
            f.HarmCurrentPctText[el][0] = "100.00";
            f.HarmVoltPrefix[el] = e == 1 ? "k" : "";
            f.HarmCurrentPrefix[el] = "m";
            // Groups lie 50 entries apart: e = 1 puts "0.991" at 50 + 21 + 1 = 72. The entries
            // used here, 22 to 29 of a group, do not meet the integrated texts at 33 to 38.
            f.ItemStore2.ItemValueText[el * 50 + 21 + 1] = "0.99" + std::to_string(e);
            f.ItemStore2.ItemValueText[el * 50 + 25 + 1] = "50.000 Hz";
            f.ItemStore2.ItemValueText[el * 50 + 27 + 1] = std::to_string(e) + ".5 %";
            f.ItemStore2.ItemValueText[el * 50 + 26 + 1] = "";
            f.ItemStore2.ItemValueText[el * 50 + 28 + 1] = "Error";
        }
    }

    std::string Golden(const char* stem, const char* file) const
    {
        std::string text =
            ReadFile(std::string(TESSIVAR_LOG_GOLDEN_DIR) + "/" + stem + "_" + file + ".golden");
        // The golden files name the measurement folder by a placeholder.
        const std::string placeholder = "<MeasResult>";
        // The search resumes at the start of the inserted path, so it ends only as long as that
        // path does not contain the placeholder.
        for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
            text.replace(at, placeholder.size(), form->MeasResultFolder);
        return text;
    }
};

TEST_P(LogGolden, ARunGivesItsFilesByteForByte)
{
    const GoldenRun& run = GetParam();
    TQELForm& f = *form;
    UseClass(run.ModelClass, run.LogFormat);
    SetListRows(run.Rows);
    f.LogFileNameEdit->SetText(run.LogName);
    f.LogTimeEdit->SetText("1");
    f.IntegMode->SetItemIndex(run.IntegMode);
    f.IntegFunc->SetItemIndex(run.ModelClass == 2 ? 1 : 0);
    f.IntegSetTimeHHEdit->SetText(run.SetTime[0]);
    f.IntegSetTimeMMEdit->SetText(run.SetTime[1]);
    f.IntegSetTimeSSEdit->SetText(run.SetTime[2]);

    HoldWallClock(At(14, 3, 6));
    StartList();
    StartInteg();
    Tick(At(14, 3, 7)); // the list log's start skip
    // StartList emptied the value column, so values shown before it would be lost.
    ShowListValues(run.ValuesA);
    Poll();
    Tick(At(14, 3, 8)); // the integration log's start skip
    Poll();
    Tick(At(14, 3, 9)); // the first list record; the integration values are not complete yet
    FillIntegTexts();
    // The third poll takes IntegPollCount from 2 to 3, where Poll stops counting; the integrated
    // texts are in the store by then.
    Poll();
    ShowListValues(run.ValuesB);
    Tick(At(14, 3, 10));
    FillSnapshotStores();
    StopList();
    Tick(At(14, 3, 11)); // the last list record and the snapshot; the integration log goes on
    StopInteg(run.End == Ending::TimeOut ? "Timeout" : "Stop");
    // Measuring is already 0 and logging is ticked, so this sets both IntegLogStop and
    // LogStopRequested for the next tick to act on.
    IntegrationEnds();
    Tick(At(14, 3, 12));
    if (run.End == Ending::StopAndReset)
        ResetInteg();

    EXPECT_FALSE(f.LogTimer->Enabled());
    EXPECT_EQ(f.LogState.LogFileKind, 0);
    // No log file stays open between ticks.
    for (FILE* handle : {f.ListMeasFile, f.IntegMeasFile, f.GraphVAMeasFile, f.GraphTHDMeasFile})
        EXPECT_EQ(handle, nullptr);
    // Joins a path entry to its golden file: ListMeas of class2_csv is compared with
    // class2_csv_ListMeas.golden.
    const struct {
        int Entry;
        const char* File;
    } files[] = {{kListMeasPathEntry, "ListMeas"},
                 {kIntegMeasPathEntry, "IntegMeas"},
                 {kGraphVAMeasPathEntry, "GraphVAMeas"},
                 {kGraphTHDMeasPathEntry, "GraphTHDMeas"}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.File);
        EXPECT_EQ(ReadFile(Path(file.Entry)), Golden(run.Golden, file.File));
    }
}

// The golden stem also names the test, so stems must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Classes, LogGolden, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) { return info.param.Golden; });

} // namespace
