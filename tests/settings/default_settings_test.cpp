// The Default buttons of the settings pages end to end against the simulated instrument:
// the whole sequence per class as a golden transcript, what a second press still sends, the
// stop at the first lost link, and the controls, list and stores it leaves behind.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SettingsFixture.h"

using sim::Fault;
using sim::FaultKind;

namespace {

using Strings = std::vector<std::string>;

// A value no setting has: every setter finds its cache different and sends.
constexpr int kOther = 77;

const std::filesystem::path kGoldenDir = std::filesystem::path(__FILE__).parent_path() / "golden";

Strings ReadLines(const std::filesystem::path& path)
{
    Strings lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

struct ModelCase {
    const char* Model;
    // Commands at which the link is lost in the stop tests: in the display items, in the numeric
    // item set-up, amid the settings and at the integrator reset.
    std::vector<const char*> LostAt;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.Model; }

std::string CaseName(const ::testing::TestParamInfo<ModelCase>& info)
{
    std::string name = info.param.Model;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

const ModelCase kModels[] = {
    {"QEL-4102", {":DISPLAY:ITEM3 P", ":NUMERIC:HEADER?", ":HARMONICS:THD OFF", ":INTEGRATE:RESET"}},
    {"QEL-4201", {":DISPLAY:ITEM6?", ":NUMERIC:ITEM5 Q", ":FILTER:LINE?", ":INTEGRATE:RESET"}},
    {"QEL-4201E", {":DISPLAY:ITEM1 U,1", ":NUMERIC:NUMBER 20", ":RATE 0.25s", ":INTEGRATE:TIMER 0,0,0"}},
    {"QEL-4203", {":DISPLAY:ITEM10?", ":NUMERIC:HEADER?", ":INPUT:SCALING:CT:ALL 1.000", ":INTEGRATE:RESET"}},
    {"QEL-4202", {":DISPLAY:ITEM2 I,1", ":NUMERIC:NUMBER?", ":AOUTPUT:NORMAL:CHANNEL7?", ":INTEGRATE:RESET"}},
};

class DefaultSettingsTest : public SettingsSimTest, public ::testing::WithParamInterface<ModelCase>
{
protected:
    bool ClassOne() const { return form->ModelClass == 1; }
    bool Multi() const { return form->ModelClass >= 3; }
    bool EEdition() const { return form->ModelName == "QEL-4201E"; }

    void Press() { (ClassOne() ? form->ConfigDefaultBtn : form->ConfigDefaultBtn1)->Click(); }

    // The state a user leaves behind: every cache off its default, range skipping on with the lowest
    // range of each kind skipped, auto ranging and every scaling box ticked, logging ticked, DC mode,
    // the elements 2 chosen on classes 3 and 4.
    void PresetOtherSettings()
    {
        TQELForm& f = *form;
        f.SentSettings1.fill(kOther);
        f.SentSettings2.fill(kOther);
        f.SentSettings34.fill(kOther);
        // What the range lookups and the element slots read keeps a meaning.
        f.SentSettings1[Settings1::CrestFactorSetting] = 0;
        f.SentSettings2[Settings2::CrestFactorSetting] = 0;
        f.SentSettings34[Settings34::CrestFactorSetting] = 0;
        // DC on the instrument, in the cache and on the page, as after a user's choice.
        Instrument().SetMeasureMode(sim::ModeDC);
        f.SentMeasureMode() = 0;
        (ClassOne() ? f.MeasMode : f.MeasMode1)->SetItemIndex(0);
        f.SentSettings2[Settings2::CurrentInput] = 0;
        f.SentSettings34[Settings34::CurrentInput] = 0;
        f.SentSettings34[Settings34::ScalingElement] = 2;
        f.SentSettings34[Settings34::ExtRatioElement] = 2;
        f.RatioElementRadioGroup->SetItemIndex(2);
        f.ExtElementRadioGroup->SetItemIndex(2);
        const RangeSkipPart part = RangeSkipPartOf(ClassGroupOf(f.ModelClass));
        f.RangeSkipFlags[part.On] = f.RangeSkipFlags[part.On + part.LastSent] = 1;
        for (size_t kind = 0; kind < kRangeKinds; ++kind) {
            for (int range = 0; range < part.Ranges[kind]; ++range) {
                const size_t keep = part.Keep[kind] + static_cast<size_t>(range);
                f.RangeSkipFlags[keep] = f.RangeSkipFlags[keep + part.LastSent] = range == 0 ? 0 : 1;
            }
            if (part.PeakOver[kind] >= 0)
                f.RangeSkipFlags[static_cast<size_t>(part.PeakOver[kind])] = 1;
        }
        f.FillRangeRadioGroups();
        // The lists a run fills, the synchronisation sources of classes 3 and 4 among them.
        f.FillAnalogOutputItemLists(Settings34::kDAChannels);
        for (TCheckBox* box :
             {f.VAConfigCheckBox, f.VAExtConfigCheckBox, f.VoltAutoCheckBox, f.CurrentAutoCheckBox,
              f.VoltAutoCheckBox1, f.CurrentAutoCheckBox1, f.LogCheck})
            SetBox(box, true);
        if (ClassOne()) {
            SetBox(f.PTCheck, true);
            SetBox(f.CTCheck, true);
        } else if (!EEdition()) {
            for (TCheckBox* box : {f.RatioVTCheck, f.RatioCTCheck, f.RatioSFCheck})
                SetBox(box, true);
        }
        SetBox(f.VoltCurrentGraph, false);
        SetBox(f.THDGraph, false);
    }

    std::filesystem::path GoldenPath() const
    {
        return kGoldenDir / ("default_" + std::string(GetParam().Model) + ".txt");
    }

    // The transcript of a press from the preset state; TESSIVAR_WRITE_GOLDEN writes it as the golden
    // file instead (for a person to read through before it is kept).
    Strings Golden()
    {
        Strings golden = ReadLines(GoldenPath());
        if (std::getenv("TESSIVAR_WRITE_GOLDEN") != nullptr) {
            std::ofstream file(GoldenPath());
            for (const std::string& line : Log())
                file << line << "\n";
            golden = Log();
        }
        return golden;
    }
};

TEST_P(DefaultSettingsTest, SendsEverySettingInTheSequenceOfItsClass)
{
    Connect(GetParam().Model);
    PresetOtherSettings();
    ClearLog();
    Press();
    ASSERT_EQ(form->OffLine, 0);
    EXPECT_EQ(Log(), Golden());
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_FALSE(form->LoadParaPanel->Visible());
    EXPECT_TRUE(form->QELPage->Enabled());
}

// Once the settings are at their defaults a second press sends only what goes out whatever the
// caches hold: the display items and numeric items, the internal current range, the peak-over
// jumps, on classes 3 and 4 the all-element scaling state queries and sensor ratios, and the
// integrator's reset.
TEST_P(DefaultSettingsTest, ASecondPressSendsOnlyWhatIsAlwaysSent)
{
    Connect(GetParam().Model);
    Press();
    ASSERT_EQ(form->OffLine, 0);
    ClearLog();
    Press();
    const Strings log = Log();
    Strings sent;
    for (const std::string& line : log)
        if (line.rfind(":DISPLAY:ITEM", 0) != 0 && line.rfind(":NUMERIC:", 0) != 0)
            sent.push_back(line);
    Strings expected;
    if (!ClassOne()) {
        expected = {Multi() ? ":CURRENT:RANGE 20.0A" : ":CURRENT:RANGE 20.000A",
                    ":CURRENT:RANGE?",
                    ":VOLT:POJ OFF",
                    ":VOLT:POJ?",
                    ":CURR:POJ OFF",
                    ":CURR:POJ?"};
        if (!EEdition())
            expected = Lines(
                {expected,
                 {":CURR:EXTS:POJ1 OFF", ":CURR:EXTS:POJ1?", ":CURR:EXTS:POJ2 OFF", ":CURR:EXTS:POJ2?"}});
    }
    if (Multi())
        expected = Lines({expected,
                          {":SCALING:STATE? VT,0", ":SCALING:STATE? CT,0", ":SCALING:STATE? SFAC,0",
                           ":INPUT:CURRENT:SRATIO:ALL1 1.000", ":INPUT:CURRENT:SRATIO:ELEMENT1? EXT1",
                           ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT1", ":INPUT:CURRENT:SRATIO:ELEMENT3? EXT1",
                           ":INPUT:CURRENT:SRATIO:ALL2 10.000", ":INPUT:CURRENT:SRATIO:ELEMENT1? EXT2",
                           ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT2", ":INPUT:CURRENT:SRATIO:ELEMENT3? EXT2"}});
    expected.push_back(":INTEGRATE:RESET");
    EXPECT_EQ(sent, expected);
    const long rows = ClassOne() ? 8 : 10;
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.rfind(":DISPLAY:ITEM", 0) == 0; }),
              2 * rows);
}

TEST_P(DefaultSettingsTest, StopsAtTheFirstLostLink)
{
    const Strings golden = ReadLines(GoldenPath());
    ASSERT_FALSE(golden.empty());
    for (const char* command : GetParam().LostAt) {
        SCOPED_TRACE(command);
        Connect(GetParam().Model);
        PresetOtherSettings();
        ClearLog();
        auto at = std::find(golden.begin(), golden.end(), std::string(command));
        ASSERT_NE(at, golden.end());
        Fault fault = Fault::Make(FaultKind::CloseConnection, command);
        fault.exact = true;
        Instrument().AddFault(fault);
        Press();
        EXPECT_EQ(form->OffLine, 1);
        EXPECT_EQ(Log(), Strings(golden.begin(), at + 1));
        EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{"''Tessivar'' Connection Off-Line !"}));
        // The notice stays and the pages stay locked until the next connection.
        EXPECT_TRUE(form->LoadParaPanel->Visible());
        EXPECT_FALSE(form->QELPage->Enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Models, DefaultSettingsTest, ::testing::ValuesIn(kModels), CaseName);

} // namespace
