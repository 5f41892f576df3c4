// The report page's Default button end to end against the simulated instrument: the whole sequence
// per edition as a golden transcript, the header and limits it leaves, and the stop at a lost link.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/ReportFixture.h"
#include "settings/SettingsCache.h"
#include "support/Transcript.h"

using sim::Fault;
using sim::FaultKind;

namespace {

using Strings = std::vector<std::string>;

// A value no setting has: every setter finds its cache different and sends.
constexpr int kOther = 77;

const std::filesystem::path kGoldenDir = std::filesystem::path(__FILE__).parent_path() / "golden";

struct DefaultCase {
    const char* Model;
    // Commands at which the link is lost: amid the ranges and amid the later settings.
    std::vector<const char*> LostAt;
};

void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.Model; }

std::string CaseName(const testing::TestParamInfo<DefaultCase>& info)
{
    std::string name = info.param.Model;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class ReportDefaultTest : public ReportTest, public testing::WithParamInterface<DefaultCase>
{
protected:
    std::filesystem::path GoldenPath() const
    {
        return kGoldenDir / ("report_default_" + std::string(GetParam().Model) + ".txt");
    }

    // Connected, on the report page, every cache off its default so that every setter sends.
    [[nodiscard]] ::testing::AssertionResult Prepare()
    {
        if (auto connected = Connect(TestLink::LAN, GetParam().Model); !connected)
            return connected;
        if (auto entered = Enter(); !entered)
            return entered;
        TQELForm& f = *form;
        f.SentSettings1.fill(kOther);
        f.SentSettings2.fill(kOther);
        f.SentSettings1[Settings1::CrestFactorSetting] = 0;
        f.SentSettings2[Settings2::CrestFactorSetting] = 0;
        f.SentSettings2[Settings2::CurrentInput] = 0;
        // The lowest range of each kind skipped, as last sent: the kept-range lists go out again.
        const RangeSkipPart part = RangeSkipPartOf(ClassGroupOf(f.ModelClass));
        for (size_t kind = 0; kind < kRangeKinds; ++kind)
            if (part.Ranges[kind] > 0)
                f.RangeState.RangeSkipFlags[part.Keep[kind]] =
                    f.RangeState.RangeSkipFlags[part.Keep[kind] + part.LastSent] = 0;
        session->Instrument.ClearLog();
        return ::testing::AssertionSuccess();
    }

    // Disconnected and gone, for the next connection of the same test.
    void Drop()
    {
        form.reset();
        session.reset();
        MessageBoxes::Clear();
    }

    Strings Press()
    {
        form->TestReportConfigDefaultBtn->Click();
        return session->Instrument.Log();
    }

    // TESSIVAR_WRITE_GOLDEN writes the transcript as the golden file.
    Strings Golden(const Strings& log) const { return GoldenTranscript(GoldenPath(), log); }
};

const DefaultCase kCases[] = {
    {"QEL-4102", {":CURR:CONF ALL", ":DISPlAY:PAGE?"}},
    {"QEL-4201", {":CURRENT:RANGE?", ":INPUT:SCALING:CT:ELEMENT1 1.000"}},
    {"QEL-4201E", {":MODE?", ":RATE?"}},
};

} // namespace

TEST_P(ReportDefaultTest, SendsTheStandardTestSettingsThroughTheTwins)
{
    ASSERT_TRUE(Prepare());
    TQELForm& f = *form;
    f.TestReportConfigGrid->SetCells(1, 3, QStringLiteral("second line"));
    f.ReportLimitGrid->SetCells(2, 4, QStringLiteral("55.000"));
    f.InputInvalid = 1;
    const Strings log = Press();
    ASSERT_EQ(f.OffLine, 0) << Texts();
    EXPECT_EQ(log, Golden(log));
    EXPECT_EQ(Texts(), "");
    EXPECT_EQ(f.InputInvalid, 0);
    EXPECT_FALSE(f.LoadParaPanel->Visible());
    EXPECT_TRUE(f.QELPage->Enabled());
    // Header and limits are the page's defaults again.
    EXPECT_TRUE(f.TestReportNoEdit->Text().startsWith("Temp-"));
    EXPECT_EQ(f.TestReportNoEdit->Text().size(), 19);
    EXPECT_EQ(f.ReportStopHHEdit->Text(), "0");
    EXPECT_EQ(f.ReportStopMMEdit->Text(), "20");
    EXPECT_EQ(f.ReportStopSSEdit->Text(), "0");
    EXPECT_EQ(f.TestReportConfigGrid->Cells(1, 3), "");
    EXPECT_EQ(f.TestReportConfigGrid->Cells(1, 1), "Appliance Test Co");
    EXPECT_EQ(f.ReportLimitGrid->Cells(2, 4), "0.0000");
    // The twins went to the main controls.
    if (f.ModelClass == 1) {
        EXPECT_EQ(f.MeasMode->ItemIndex(), 1);
        EXPECT_EQ(f.CurrentRange->ItemIndex(), 11);
        EXPECT_EQ(f.PTEdit->Text(), "1.000");
    } else {
        EXPECT_EQ(f.MeasMode1->ItemIndex(), 2);
        EXPECT_EQ(f.UpdateSetup->ItemIndex(), 1);
        EXPECT_EQ(f.HarmOrderSetupEdit->Text(), "50");
    }
}

TEST_P(ReportDefaultTest, ALostLinkStopsItWithThePanelUp)
{
    ASSERT_TRUE(Prepare());
    const Strings golden = ReadTranscript(GoldenPath());
    ASSERT_FALSE(golden.empty());
    Drop();
    for (const char* command : GetParam().LostAt) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(Prepare());
        auto at = std::find(golden.begin(), golden.end(), std::string(command));
        ASSERT_NE(at, golden.end());
        Fault fault = Fault::Make(FaultKind::CloseConnection, command);
        fault.exact = true;
        session->Instrument.AddFault(fault);
        TQELForm& f = *form;
        const int meter = f.ModelClass == 1 ? f.MeasMode->ItemIndex() : f.MeasMode1->ItemIndex();
        EXPECT_EQ(Press(), Strings(golden.begin(), at + 1));
        EXPECT_EQ(f.OffLine, 1);
        EXPECT_EQ(Texts(), "''Tessivar'' Connection Off-Line !\n");
        EXPECT_TRUE(f.LoadParaPanel->Visible());
        EXPECT_EQ(f.LoadParaPanel->Caption(), "The default parameters ..........");
        EXPECT_FALSE(f.QELPage->Enabled());
        // The twins were not copied into the main controls.
        EXPECT_EQ(f.ModelClass == 1 ? f.MeasMode->ItemIndex() : f.MeasMode1->ItemIndex(), meter);
        Drop();
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ReportDefaultTest, testing::ValuesIn(kCases), CaseName);
