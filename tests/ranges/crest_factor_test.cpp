// The crest factor through its groups against the simulated instrument: the exchange and
// its give-up, and what follows a confirmed change: the status strip, the skipping check
// groups relabelled with their ticks, the range groups refilled on the top (kept) range,
// the readouts, and auto range by class and firmware, shown only where it was confirmed.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Charts.h"
#include "ranges/RangeFixture.h"
#include "support/Wait.h"

using sim::Fault;
using sim::FaultKind;

namespace {

// Copies the captions in order, so that one comparison covers their number, order and text.
QStringList ItemsOf(TStrings& items)
{
    QStringList list;
    for (int i = 0; i < items.Count(); ++i)
        list << items[i];
    return list;
}

// A confirmed change to CF6 is one command and one query; a longer log means a retry or a command
// that followed.
const std::vector<std::string> kCrestFactor6{":CFACTOR 6", ":CFACTOR?"};

// Takes the first list by value and appends to that copy, so the shared constants stay as they are
// and calls can be nested: crest factor, then voltage, then current.
std::vector<std::string> Then(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Once auto range is confirmed the range is read back too, because the instrument now picks it.
const std::vector<std::string> kVoltAutoOn{":VOLTAGE:AUTO 1", ":VOLTAGE:AUTO?", ":VOLTAGE:RANGE?"};
const std::vector<std::string> kCurrentAutoOn{":CURRENT:AUTO 1", ":CURRENT:AUTO?", ":CURRENT:RANGE?"};

} // namespace

// Selects items in the crest factor groups as a user would and compares the instrument's log, the
// caches and the controls. Connect replaces the connection and puts every input on its first
// range, so a test plants its starting state after it.
class CrestFactorPage : public RangeSimTest
{
protected:
    // The instrument's answer to a query of the test's own, past the program's link.
    std::string InstrumentAnswer(const std::string& query)
    {
        // Commands handed straight to the instrument are logged like the program's own, so a test
        // compares its log before it asks here, or clears the log afterwards.
        std::vector<sim::Reply> replies = Instrument().Handle(query, sim::Link::Tcp);
        // Takes the first reply without its line end; no reply gives an empty string, which
        // matches neither "1" nor "0".
        std::string text = replies.empty() ? std::string() : replies.front().Bytes();
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
            text.pop_back();
        return text;
    }
};

TEST_F(CrestFactorPage, AutoRangeAfterAChangeByClassAndFirmware)
{
    // One starting state and what one change to CF6 makes of it; each row runs on its own
    // connection.
    struct Case {
        const char* Model;
        const char* Firmware;
        bool TestReport;
        bool VoltAuto; // the cache and the box before the change
        bool CurrentAuto;
        // The whole log of the change, so a command too many fails just as a missing one does.
        std::vector<std::string> Expected;
        bool VoltAutoAfter; // the box after it
        bool CurrentAutoAfter;
    };
    // The cache decides what follows. V1.08 with voltage auto on sends the current's three lines
    // alone, as the voltage is on already; V1.07 in the same state sends the voltage's again and
    // leaves the current off.
    const Case cases[] = {
        // The early single-element firmware drops auto range with a new crest factor: it is sent again.
        {"QEL-4201", "V1.07", false, true, false, Then(kCrestFactor6, kVoltAutoOn), true, false},
        {"QEL-4201", "V1.07", false, false, false, kCrestFactor6, false, false},
        // Later firmware and classes 3-4: auto range is switched on where it was off.
        {"QEL-4201", "V1.08", false, true, false, Then(kCrestFactor6, kCurrentAutoOn), true, true},
        {"QEL-4201", "V1.08", true, false, false, Then(Then(kCrestFactor6, kVoltAutoOn), kCurrentAutoOn),
         true, true},
        {"QEL-4203", "", false, false, false, Then(Then(kCrestFactor6, kVoltAutoOn), kCurrentAutoOn), true,
         true},
        {"QEL-4202", "", false, true, true, kCrestFactor6, true, true},
        // Class 1: auto range stays as it is.
        {"QEL-4102", "", false, false, false, kCrestFactor6, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Model) + " " + c.Firmware + (c.TestReport ? " test report" : ""));
        ASSERT_TRUE(Connect(c.Model, c.Firmware));
        TQELForm& f = *form;
        const bool class1 = f.ModelClass == 1;
        // Set before the boxes are fetched, so that they belong to the page on which this row
        // makes its change.
        f.TestReportMode = c.TestReport ? 1 : 0;
        TCheckBox* voltBox = f.VoltAutoBoxOfPage();
        TCheckBox* currentBox = f.CurrentAutoBoxOfPage();
        // The instrument agrees with the cache.
        Instrument().Handle(std::string(":VOLTAGE:AUTO ") + (c.VoltAuto ? "1" : "0"), sim::Link::Tcp);
        Instrument().Handle(std::string(":CURRENT:AUTO ") + (c.CurrentAuto ? "1" : "0"), sim::Link::Tcp);
        // The two direct commands above are in the log by now and would stand before the expected
        // crest factor lines.
        Instrument().ClearLog();
        *f.SettingEntry(Setting::SentVoltAuto) = c.VoltAuto ? 1 : 0;
        *f.SettingEntry(Setting::SentCurrentAuto) = c.CurrentAuto ? 1 : 0;
        // Ticked without running the handlers, which would send auto range themselves; what they
        // would have done to the page is therefore set by hand below.
        voltBox->SetCheckedNoClick(c.VoltAuto);
        currentBox->SetCheckedNoClick(c.CurrentAuto);
        // The page as the boxes' handlers left it.
        f.RangeGroupOf(RangeInput::Voltage)->SetEnabled(!c.VoltAuto);
        f.RangeGroupOf(RangeInput::Current)->SetEnabled(!c.CurrentAuto);
        f.MeasVoltRangeAutoLab->SetVisible(c.VoltAuto);
        f.MeasCurrentRangeAutoLab->SetVisible(c.CurrentAuto);

        // The test report page has a crest factor group of its own; the one row that uses it is of
        // class 2.
        TRadioGroup* group = c.TestReport ? f.TestReportCFSetup1 : (class1 ? f.CFSetup : f.CFSetup1);
        // The exchange is over when this returns, so the log can be compared at once.
        group->UserSelect(1);
        EXPECT_EQ(Log(), c.Expected);
        EXPECT_EQ(*f.SettingEntry(Setting::CrestFactorSetting), 1);
        EXPECT_EQ(voltBox->Checked(), c.VoltAutoAfter);
        EXPECT_EQ(currentBox->Checked(), c.CurrentAutoAfter);
        // A range can be chosen by hand just while auto range is off, so the group is enabled
        // exactly when the box is clear.
        EXPECT_EQ(f.RangeGroupOf(RangeInput::Voltage)->Enabled(), !c.VoltAutoAfter);
        EXPECT_EQ(f.RangeGroupOf(RangeInput::Current)->Enabled(), !c.CurrentAutoAfter);
        EXPECT_EQ(f.MeasVoltRangeAutoLab->Visible(), c.VoltAutoAfter);
        EXPECT_EQ(f.MeasCurrentRangeAutoLab->Visible(), c.CurrentAutoAfter);
        // The boxes show what the instrument now does.
        if (!class1) {
            EXPECT_EQ(InstrumentAnswer(":VOLTAGE:AUTO?"), c.VoltAutoAfter ? "1" : "0");
            EXPECT_EQ(InstrumentAnswer(":CURRENT:AUTO?"), c.CurrentAutoAfter ? "1" : "0");
        }
        EXPECT_TRUE(MessageBoxes::Texts().empty());
    }
}

TEST_F(CrestFactorPage, AutoRangeTheInstrumentRefusedIsNotShownAsOn)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    TQELForm& f = *form;
    // The instrument has to start with voltage auto off: a refused command leaves its state alone,
    // and a state of 1 would confirm the request by chance.
    Instrument().Handle(":VOLTAGE:AUTO 0", sim::Link::Tcp);
    Instrument().ClearLog();
    // The count of -1 makes the refusal last through all the attempts, until ClearFaults.
    Instrument().AddFault(Fault::Make(FaultKind::Refuse, ":VOLTAGE:AUTO", -1));
    f.CFSetup1->UserSelect(1);
    // Each read-back still says 0, so the pair goes out four times. The voltage range is not
    // queried, since auto range was never confirmed, and the current's exchange runs all the same.
    EXPECT_EQ(Log(),
              Then(Then(kCrestFactor6, Pairs(":VOLTAGE:AUTO 1", ":VOLTAGE:AUTO?", 4)), kCurrentAutoOn));
    EXPECT_FALSE(f.VoltAutoCheckBox1->Checked());
    EXPECT_TRUE(f.VoltRange2->Enabled());
    EXPECT_FALSE(f.MeasVoltRangeAutoLab->Visible());
    EXPECT_TRUE(f.CurrentAutoCheckBox1->Checked());
    EXPECT_FALSE(f.CurrentRange2->Enabled());
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    // Unlike a refused range, which stays in the cache as sent, a refused auto range is taken back
    // to 0; the tick further down then counts as a change and goes out.
    EXPECT_EQ(f.SentSettings34[Settings34::SentVoltAuto], 0) << "the cache agrees with the box";
    EXPECT_EQ(f.SentSettings34[Settings34::SentCurrentAuto], 1);

    // The user's tick of the box then goes out (on the settings page, which ends the current's settle).
    ASSERT_TRUE(f.QELPage->UserSelectPage(f.SysConfigTab1));
    ASSERT_TRUE(f.VoltAutoCheckBox1->isEnabled());
    // Without this the refusal would still be in force and the click would end in four attempts
    // again.
    Instrument().ClearFaults();
    Instrument().ClearLog();
    f.VoltAutoCheckBox1->Click();
    EXPECT_EQ(Log(), kVoltAutoOn);
    EXPECT_EQ(InstrumentAnswer(":VOLTAGE:AUTO?"), "1");
    EXPECT_FALSE(f.VoltRange2->Enabled());
}

TEST_F(CrestFactorPage, AChangeRelabelsTheSkippingGroupsAndMovesTheManualRangesToTheTop)
{
    // The early firmware with auto range off: no auto range command follows.
    ASSERT_TRUE(Connect("QEL-4201", "V1.07"));
    TQELForm& f = *form;
    // Keep flags are counted by range index and not by voltage: flag 2 means 60 V under CF3 and 30
    // V under CF6.
    f.RangeState.RangeSkipFlags[RangeSkip2::VoltKeep + 2] = 1;
    f.RangeState.RangeSkipFlags[RangeSkip2::Ext2Keep + 4] = 1;
    // Both start below the top, so that a cache left alone would show.
    f.SentSettings2[Settings2::SentVoltRange] = 1;
    f.SentSettings2[Settings2::SentCurrentRange] = 3;
    f.CFSetup1->UserSelect(1);
    // The instrument goes to its top range by itself with the new crest factor, so the program
    // just moves its caches and readouts to match.
    EXPECT_EQ(Log(), kCrestFactor6) << "no range command";
    EXPECT_EQ(f.MeasCFStatusLab1->Caption(), "CF6");
    EXPECT_EQ(f.ReportMeasCFStatusLab1->Caption(), "CF6");

    // Under CF6 each range is half the CF3 range of the same index: 15 V becomes 7.5 V and 600 V
    // becomes 300 V.
    const QStringList volt{"7.5V", "15V", "30V", "75V", "150V", "300V"};
    EXPECT_EQ(ItemsOf(f.VoltRangeConfig1->Items()), volt);
    EXPECT_EQ(ItemsOf(f.CurrentRangeConfig1->Items()).last(), "10A");
    EXPECT_EQ(ItemsOf(f.Ext1RangeConfig->Items()), (QStringList{"1.25V", "2.5V", "5V"}));
    EXPECT_EQ(ItemsOf(f.Ext2RangeConfig->Items()),
              (QStringList{"25mV", "50mV", "100mV", "250mV", "0.5V", "1V"}));
    // The ticks follow the working block; the always-kept items stay unchangeable.
    EXPECT_TRUE(f.VoltRangeConfig1->Checked(2));
    EXPECT_FALSE(f.VoltRangeConfig1->Checked(0));
    EXPECT_TRUE(f.VoltRangeConfig1->Checked(5));
    EXPECT_TRUE(f.Ext2RangeConfig->Checked(4));
    // Item 5 is the top voltage range and item 11 the top current range; the item below it, 10,
    // can still be changed.
    EXPECT_FALSE(f.VoltRangeConfig1->ItemEnabled(5));
    EXPECT_FALSE(f.CurrentRangeConfig1->ItemEnabled(11));
    EXPECT_TRUE(f.CurrentRangeConfig1->ItemEnabled(10));

    // Skipping off: every range, the top one chosen.
    EXPECT_EQ(ItemsOf(f.VoltRange1->Items()), volt);
    EXPECT_EQ(ItemsOf(f.TestReportVoltRange1->Items()), volt);
    EXPECT_EQ(f.SentSettings2[Settings2::SentVoltRange], 5);
    EXPECT_EQ(f.VoltRange1->ItemIndex(), 5);
    EXPECT_EQ(f.TestReportVoltRange1->ItemIndex(), 5);
    EXPECT_EQ(f.SentSettings2[Settings2::SentCurrentRange], 11);
    EXPECT_EQ(f.CurrentRange1->ItemIndex(), 11);
    EXPECT_EQ(f.TestReportCurrentRange1->ItemIndex(), 11);
    EXPECT_EQ(f.MeasVoltRangeLab->Caption(), "300");
    EXPECT_EQ(f.ReportMeasVoltRangeLab->Caption(), "300");
    EXPECT_EQ(f.MeasCurrentRangeLab->Caption(), "10");
    EXPECT_EQ(f.MeasCurrentRangeUnitLab->Caption(), "A");
    EXPECT_EQ(f.ReportMeasCurrentRangeUnitLab->Caption(), "A");

    // Skipping on: the last item of the shortened lists, the cache naming the range, not the item.
    Instrument().ClearLog();
    // Switched on directly in the flags, so the range groups keep their full lists until the next
    // change refills them.
    f.RangeState.RangeSkipFlags[RangeSkip2::On] = 1;
    f.RangeState.RangeSkipFlags[RangeSkip2::CurrentKeep + 7] = 1;
    f.CFSetup1->UserSelect(0);
    EXPECT_EQ(Log(), (std::vector<std::string>{":CFACTOR 3", ":CFACTOR?"}));
    // Kept are ranges 5, 7 and 11: 7 by the flag set above, the other two without any flag from
    // this test.
    EXPECT_EQ(ItemsOf(f.CurrentRange1->Items()), (QStringList{"200mA", "1A", "20A"}));
    // Position 2 of three stands for range 11. A cache holding the position instead would name 20
    // mA, the CF3 range with index 2.
    EXPECT_EQ(f.CurrentRange1->ItemIndex(), 2);
    EXPECT_EQ(f.SentSettings2[Settings2::SentCurrentRange], 11);
    EXPECT_EQ(ItemsOf(f.VoltRange1->Items()), (QStringList{"60V", "600V"}));
    EXPECT_EQ(f.VoltRange1->ItemIndex(), 1);
    EXPECT_EQ(f.MeasCurrentRangeLab->Caption(), "20");
    EXPECT_EQ(f.MeasCFStatusLab1->Caption(), "CF3");
}

TEST_F(CrestFactorPage, AnExternalInputMovesToItsTopRange)
{
    ASSERT_TRUE(Connect("QEL-4201", "V1.07"));
    TQELForm& f = *form;
    // With Ext2 in use, the change has to move Ext2's range and leave the one cached for Ext1.
    f.CurrentInput() = 2;
    f.SentSettings2[Settings2::SentExt1Range] = 1;
    f.SentSettings2[Settings2::SentExt2Range] = 0;
    f.CFSetup1->UserSelect(1);
    EXPECT_EQ(f.SentSettings2[Settings2::SentExt2Range], 5);
    EXPECT_EQ(f.Ext2Range->ItemIndex(), 5);
    EXPECT_EQ(f.TestReportExt2Range->ItemIndex(), 5);
    EXPECT_EQ(f.Ext1Range->ItemIndex(), 1) << "the other sensor keeps its range";
    EXPECT_EQ(f.SentSettings2[Settings2::SentExt1Range], 1);
    // Range 5 of Ext2 under CF6 is 1 V, half of the 2 V it has under CF3.
    EXPECT_EQ(f.MeasCurrentRangeLab->Caption(), "1");
    EXPECT_EQ(f.MeasCurrentRangeUnitLab->Caption(), "V");

    // Ext2 range 3 under CF6 is "250mV": the unit is "mV".
    f.CurrentInput() = 2;
    f.SentSettings2[Settings2::SentExt2Range] = 3;
    // A ticked box marks the range as not chosen by hand, so the change to CF6A leaves it at 3
    // where it would otherwise go to 5.
    f.CurrentAutoCheckBox1->SetCheckedNoClick(true);
    f.CFSetup1->UserSelect(2);
    EXPECT_EQ(Log().back(), ":CFACTOR?");
    EXPECT_EQ(f.MeasCurrentRangeLab->Caption(), "250");
    EXPECT_EQ(f.MeasCurrentRangeUnitLab->Caption(), "mV");
}

// Only a settings dump leaves a kind with no range kept; the input in use then takes its top range.
TEST_F(CrestFactorPage, AnExternalInputWithNoRangeKeptTakesItsTopRange)
{
    ASSERT_TRUE(Connect("QEL-4201", "V1.07"));
    TQELForm& f = *form;
    // Skipping is on and the loop below clears the three Ext1 flags, so the list for Ext1 comes
    // out empty.
    f.RangeState.RangeSkipFlags[RangeSkip2::On] = 1;
    for (size_t range = 0; range < 3; ++range)
        f.RangeState.RangeSkipFlags[RangeSkip2::Ext1Keep + range] = 0;
    f.CurrentInput() = 1;
    f.SentSettings2[Settings2::SentExt1Range] = 0;
    f.CFSetup1->UserSelect(1);
    EXPECT_EQ(Log(), kCrestFactor6);
    EXPECT_EQ(f.Ext1Range->Items().Count(), 0);
    // The top range is taken from the full set of three, index 2, since the empty group has no
    // last item to go by.
    EXPECT_EQ(f.SentSettings2[Settings2::SentExt1Range], 2);
    // Slot 2 of the range indexes belongs to Ext1; under CF6 its range 2 is 5 V.
    EXPECT_EQ(f.RangeState.RangeIndex[2], 2);
    EXPECT_EQ(f.MeasCurrentRangeLab->Caption(), "5");
    EXPECT_EQ(f.MeasCurrentRangeUnitLab->Caption(), "V");
}

TEST_F(CrestFactorPage, TheEEditionKeepsItsExternalGroupsAndShowsTheInternalCurrent)
{
    ASSERT_TRUE(Connect("QEL-4201E", "V1.07"));
    TQELForm& f = *form;
    // Set to Ext2 on purpose: the readout below must still be that of the internal current.
    f.CurrentInput() = 2;
    f.CFSetup1->UserSelect(1);
    // These are the CF3 texts, although CF6 was confirmed.
    EXPECT_EQ(ItemsOf(f.Ext1RangeConfig->Items()), (QStringList{"2.5V", "5V", "10V"}));
    EXPECT_EQ(ItemsOf(f.Ext2Range->Items()).first(), "50mV");
    // The internal current moves to its top range, 10 A under CF6, even with the input marked as
    // Ext2.
    EXPECT_EQ(f.SentSettings2[Settings2::SentCurrentRange], 11);
    EXPECT_EQ(f.MeasCurrentRangeLab->Caption(), "10");
    EXPECT_EQ(f.MeasCurrentRangeUnitLab->Caption(), "A");
}

TEST_F(CrestFactorPage, TheHighCurrentEditionListsItsShiftedRanges)
{
    ASSERT_TRUE(Connect("QEL-4203-HC"));
    TQELForm& f = *form;
    // Auto range already on in the caches, the boxes clear: no auto range command, the ranges move.
    f.SentSettings34[Settings34::SentVoltAuto] = 1;
    f.SentSettings34[Settings34::SentCurrentAuto] = 1;
    f.CFSetup1->UserSelect(1);
    EXPECT_EQ(Log(), kCrestFactor6);
    // The list starts at 0.5 A, so 500 mA is index 0 here but index 1 on a class 3 model without
    // high current.
    EXPECT_EQ(ItemsOf(f.CurrentRangeConfig2->Items()),
              (QStringList{"0.5A", "1A", "2.5A", "5A", "10A", "30A"}));
    EXPECT_EQ(ItemsOf(f.VoltRangeConfig2->Items()).last(), "500V");
    // Classes 3 and 4 have a seventh voltage range, so the top index is 6: 1000 V, or 500 V under
    // CF6.
    EXPECT_EQ(f.SentSettings34[Settings34::SentVoltRange], 6);
    EXPECT_EQ(f.VoltRange2->ItemIndex(), 6);
    // Six current ranges make 5 the top index, which the readout below shows as 30 A.
    EXPECT_EQ(f.SentSettings34[Settings34::SentCurrentRange], 5);
    EXPECT_EQ(f.MeasVoltRangeLab->Caption(), "500");
    EXPECT_EQ(f.MeasCurrentRangeLab->Caption(), "30");
    EXPECT_EQ(f.MeasCurrentRangeUnitLab->Caption(), "A");
    EXPECT_EQ(f.MeasCFStatusLab2->Caption(), "CF6");
}

TEST_F(CrestFactorPage, ClassOneRelabelsAndShowsItsPresentRangesInTheNewSet)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    TQELForm& f = *form;
    // Planted in the range index alone. The labels must come from it: the cached range is still 0,
    // which would read 7.5 V.
    f.RangeState.RangeIndex[0] = 3;
    f.RangeState.RangeIndex[1] = 7;
    f.CFSetup->UserSelect(1);
    EXPECT_EQ(Log(), kCrestFactor6);
    EXPECT_EQ(f.MeasCFStatusLab->Caption(), "CF6");
    EXPECT_EQ(f.ReportMeasCFStatusLab->Caption(), "CF6");
    EXPECT_EQ(ItemsOf(f.VoltRangeConfig->Items()).first(), "7.5V");
    EXPECT_EQ(ItemsOf(f.TestReportCurrentRange->Items()).first(), "2.5mA");
    // Index 3 is 150 V under CF3 and 75 V under CF6; index 7 in the same way goes from 1 A to 0.5
    // A.
    EXPECT_EQ(f.MeasVoltRangeLab->Caption(), "75");
    EXPECT_EQ(f.MeasCurrentRangeLab->Caption(), "0.5");
    EXPECT_EQ(f.MeasCurrentRangeUnitLab->Caption(), "A");
    EXPECT_EQ(f.SentSettings1[Settings1::SentVoltRange], 0) << "class 1 moves no range";
}

TEST_F(CrestFactorPage, TheCrestFactorInEffectSendsNothingAndAWrongEchoIsGivenUp)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    // A marker text, so that even a rewrite with the same crest factor would be noticed.
    f.MeasCFStatusLab1->SetCaption(QStringLiteral("-"));
    f.CFSetup1->UserSelect(0);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(f.MeasCFStatusLab1->Caption(), "-");

    // The instrument confirms this setting with "A6", so the echo "CF6A" never matches, although
    // it names the same crest factor.
    Fault echo = Fault::Make(FaultKind::ReplaceReply, ":CFACTOR?", -1);
    echo.text = "CF6A";
    Instrument().AddFault(echo);
    f.CFSetup1->UserSelect(2);
    EXPECT_EQ(Log(), Pairs(":CFACTOR A6", ":CFACTOR?", 4));
    // One attempt and three retries, which is why the retry count ends at 3.
    EXPECT_EQ(f.ExchangeState.RetryCount, 3);
    EXPECT_EQ(f.SentSettings2[Settings2::CrestFactorSetting], 2) << "cached before it was sent";
    EXPECT_EQ(f.MeasCFStatusLab1->Caption(), "-");
    EXPECT_EQ(ItemsOf(f.VoltRangeConfig1->Items()).first(), "15V") << "the former set stays shown";
    EXPECT_TRUE(MessageBoxes::Texts().empty());

    // The instrument's "A6" confirms CF6A.
    ASSERT_TRUE(Connect("QEL-4203"));
    // A second window is in use from here, reached through form because f was bound before the new
    // connection. Boxes and caches both say auto range is on, so no auto range command follows the
    // confirmation.
    form->VoltAutoCheckBox1->SetCheckedNoClick(true);
    form->CurrentAutoCheckBox1->SetCheckedNoClick(true);
    form->SentSettings34[Settings34::SentVoltAuto] = 1;
    form->SentSettings34[Settings34::SentCurrentAuto] = 1;
    form->CFSetup1->UserSelect(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{":CFACTOR A6", ":CFACTOR?"}));
    EXPECT_EQ(form->MeasCFStatusLab2->Caption(), "CF6A");
    EXPECT_EQ(ItemsOf(form->VoltRangeConfig2->Items()).first(), "7.5V") << "CF6A takes the CF6 ranges";
}

// A manual voltage range of 150 V, then CF6: the basic family keeps the range (now 75 V), the early
// single-element firmware is moved to its top range. Either way the drawn voltage waveform peaks at
// the instrument's 230 V rms times the square root of 2.
TEST_F(CrestFactorPage, TheVoltageWaveformIsScaledForTheRangeTheChangeLeaves)
{
    struct Case {
        const char* Model;
        const char* Firmware;
        // The index the range has afterwards: class 1 stays on 3 and the early class 2 firmware
        // goes from 3 to 5.
        int RangeAfter;
        const char* Readout;
    };
    const Case cases[] = {{"QEL-4102", "", 3, "75"}, {"QEL-4201", "V1.07", 5, "300"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Model);
        ASSERT_TRUE(Connect(c.Model, c.Firmware));
        TQELForm& f = *form;
        const bool class1 = f.ModelClass == 1;
        (class1 ? f.VoltRange : f.VoltRange1)->UserSelect(3);
        // Makes sure the instrument really left its first range; otherwise a range that was kept
        // could not be told from one that was never set.
        ASSERT_EQ(Instrument().ManualRange(sim::RangeKind::Volt), 3);
        (class1 ? f.CFSetup : f.CFSetup1)->UserSelect(1);
        // The instrument's own range is checked before the program's, as the samples are coded for
        // the range it is in.
        ASSERT_EQ(Instrument().ManualRange(sim::RangeKind::Volt), c.RangeAfter);
        EXPECT_EQ(f.MeasVoltRangeLab->Caption(), c.Readout);
        EXPECT_EQ(f.RangeState.RangeIndex[0], c.RangeAfter);
        // Compared with the instrument's volts per code and not with a fixed number, so the factor
        // has to fit the range in force on both models.
        EXPECT_NEAR(f.RangeState.AdVoltScale, Instrument().WaveVoltsPerCode(0), 1e-9);

        f.VoltCurrentGraph->SetChecked(true);
        // Queued before the click, so that a message box opened by it finds its answer waiting.
        MessageBoxes::QueueAnswer(IDCANCEL);
        f.MeasItemStartBtn->Click();
        TChartSeries* volt = f.VoltChart->Series(0);
        // Starts from 0, so an empty trace or one without positive values gives 0 and the wait
        // below goes on.
        auto peak = [&] {
            double most = 0;
            for (int i = 0; i < volt->Count(); ++i)
                most = std::max(most, volt->YValue(i));
            return most;
        };
        ASSERT_TRUE(WaitUntil([&] { return volt->Count() > 0 && peak() > 0; }));
        f.MeasItemStopBtn->Click();
        // 230 * 1.41421 is about 325.3, so peaks from about 310 to 340 pass; the ranges lie at
        // least a factor of 2 apart, so the factor of a neighbouring range falls outside.
        EXPECT_NEAR(peak(), 230.0 * std::sqrt(2.0), 15.0);
        EXPECT_EQ(f.OffLine, 0);
    }
}
