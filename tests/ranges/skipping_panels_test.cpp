// The range skipping panels through their controls against the simulated instrument:
// opening fills them from the working block, the always-kept items cannot change, the
// last external range stays kept, "All Range", the peak-over lists and choices, "Ok"
// sends every kind (and re-reads or settles), "Cancel" restores the last-sent state.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ranges/RangeFixture.h"

using sim::Fault;
using sim::FaultKind;
using sim::RangeKind;

namespace {

QStringList ItemsOf(TStrings& items)
{
    QStringList list;
    for (int i = 0; i < items.Count(); ++i)
        list << items[i];
    return list;
}

const QString kOff = QStringLiteral("Off");

} // namespace

using SkippingPanels = RangeSimTest;

TEST_F(SkippingPanels, OpeningFillsThePanelFromTheWorkingBlockAndLocksThePages)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.RangeState.RangeSkipFlags[RangeSkip2::VoltKeep + 1] = 1;
    f.RangeState.RangeSkipFlags[RangeSkip2::Ext1Keep + 2] = 1;
    f.RangeState.RangeSkipFlags[RangeSkip2::CurrentPeakOver] = 12;
    // The connection's recall built the lists; the opening must not build them again.
    f.CurrentPeakOver->Items().Clear();
    f.SkipEditBtn1->Click();
    EXPECT_TRUE(f.VASkippingEditPanel1->Visible());
    EXPECT_FALSE(f.QELPage->Enabled());
    EXPECT_TRUE(f.VoltRangeConfig1->Checked(1));
    EXPECT_TRUE(f.VoltRangeConfig1->Checked(5));
    EXPECT_FALSE(f.VoltRangeConfig1->Checked(0));
    EXPECT_TRUE(f.Ext1RangeConfig->Checked(2));
    EXPECT_EQ(f.VoltPeakOver->Text(), kOff);
    EXPECT_EQ(f.CurrentPeakOver->Text(), "20A");
    EXPECT_EQ(f.CurrentPeakOver->Items().Count(), 0) << "opening builds no list";
    EXPECT_TRUE(Log().empty());

    // Classes 3-4 on the high-current edition: choice 1 is "1A".
    ASSERT_TRUE(Connect("QEL-4203-HC"));
    form->RangeState.RangeSkipFlags[RangeSkip34::CurrentPeakOver] = 1;
    form->TestReportSkipEditBtn1->Click();
    EXPECT_TRUE(form->VASkippingEditPanel1->Visible());
    EXPECT_EQ(form->CurrentPeakOver->Text(), "1A");
    EXPECT_TRUE(form->VoltRangeConfig2->Checked(6));
}

TEST_F(SkippingPanels, AlwaysKeptRangesCannotBeUnticked)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    TQELForm& f = *form;
    f.SkipEditBtn->Click();
    ASSERT_TRUE(f.VASkippingEditPanel->Visible());
    for (int item : {5, 11}) {
        EXPECT_FALSE(f.CurrentRangeConfig->ItemEnabled(item)) << item;
        f.CurrentRangeConfig->UserToggle(item);
        EXPECT_TRUE(f.CurrentRangeConfig->Checked(item)) << item;
        EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip1::CurrentKeep + static_cast<size_t>(item)], 1);
    }
    EXPECT_FALSE(f.VoltRangeConfig->ItemEnabled(5));
    EXPECT_TRUE(f.VoltRangeConfig->ItemEnabled(4));
    // A red that reads on the panel.
    const QColor kept = f.VoltRangeConfig->Box(5)->palette().color(QPalette::Disabled, QPalette::WindowText);
    EXPECT_GT(kept.red(), 150);
    EXPECT_EQ(kept.green(), 0);
    EXPECT_EQ(kept.blue(), 0);

    f.VoltRangeConfig->UserToggle(0);
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip1::VoltKeep], 1);
    f.VoltRangeConfig->UserToggle(0);
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip1::VoltKeep], 0);

    ASSERT_TRUE(Connect("QEL-4202"));
    EXPECT_FALSE(form->VoltRangeConfig2->ItemEnabled(6));
    EXPECT_FALSE(form->CurrentRangeConfig2->ItemEnabled(5));
    EXPECT_TRUE(form->CurrentRangeConfig2->ItemEnabled(4));
}

// The item handlers refuse an always-kept range whatever its box shows, and take its neighbour.
TEST_F(SkippingPanels, TheHandlerOfAnAlwaysKeptItemChangesNoFlag)
{
    struct Case {
        const char* Model;
        TCheckGroup* TQELForm::*Group;
        void (TQELForm::*Click)(int);
        int Item;
        size_t Keep; // the kind's first keep flag
    };
    const Case cases[] = {
        {"QEL-4102", &TQELForm::VoltRangeConfig, &TQELForm::VoltRangeConfigCheckBoxClick, 5,
         RangeSkip1::VoltKeep},
        {"QEL-4102", &TQELForm::CurrentRangeConfig, &TQELForm::CurrentRangeConfigCheckBoxClick, 11,
         RangeSkip1::CurrentKeep},
        {"QEL-4201", &TQELForm::CurrentRangeConfig1, &TQELForm::CurrentRangeConfig1CheckBoxClick, 5,
         RangeSkip2::CurrentKeep},
        {"QEL-4202", &TQELForm::VoltRangeConfig2, &TQELForm::VoltRangeConfig2CheckBoxClick, 6,
         RangeSkip34::VoltKeep},
        {"QEL-4202", &TQELForm::CurrentRangeConfig2, &TQELForm::CurrentRangeConfig2CheckBoxClick, 5,
         RangeSkip34::CurrentKeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Model) + " item " + std::to_string(c.Item));
        ASSERT_TRUE(Connect(c.Model));
        TQELForm& f = *form;
        TCheckGroup* group = f.*c.Group;
        const size_t kept = c.Keep + static_cast<size_t>(c.Item);
        const size_t neighbour = kept - 1;
        f.RangeState.RangeSkipFlags[kept] = 1;
        f.RangeState.RangeSkipFlags[neighbour] = 1;
        group->SetChecked(c.Item, false);
        group->SetChecked(c.Item - 1, false);
        (f.*c.Click)(c.Item);
        (f.*c.Click)(c.Item - 1);
        EXPECT_EQ(f.RangeState.RangeSkipFlags[kept], 1);
        EXPECT_EQ(f.RangeState.RangeSkipFlags[neighbour], 0);
    }
}

TEST_F(SkippingPanels, TickingARangeRebuildsItsPeakOverList)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.SkipEditBtn1->Click();
    f.VoltRangeConfig1->UserToggle(2);
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::VoltKeep + 2], 1);
    EXPECT_EQ(ItemsOf(f.VoltPeakOver->Items()), (QStringList{"Off", "60V", "600V"}));
    EXPECT_EQ(f.VoltPeakOver->Text(), kOff);

    f.VoltPeakOver->UserSelect(1);
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::VoltPeakOver], 3);
    // Another tick keeps the choice shown.
    f.VoltRangeConfig1->UserToggle(4);
    EXPECT_EQ(ItemsOf(f.VoltPeakOver->Items()), (QStringList{"Off", "60V", "300V", "600V"}));
    EXPECT_EQ(f.VoltPeakOver->Text(), "60V");
    // Unticking another range leaves it; unticking the chosen one gives the choice up.
    f.VoltRangeConfig1->UserToggle(4);
    EXPECT_EQ(f.VoltPeakOver->Text(), "60V");
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::VoltPeakOver], 3);
    f.VoltRangeConfig1->UserToggle(2);
    EXPECT_EQ(ItemsOf(f.VoltPeakOver->Items()), (QStringList{"Off", "600V"}));
    EXPECT_EQ(f.VoltPeakOver->Text(), kOff);
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::VoltPeakOver], 0) << "the box and the choice agree";

    // Under CF6A the CF6 captions.
    ASSERT_TRUE(Connect("QEL-4203"));
    UseCrestFactor(2);
    form->SkipEditBtn1->Click();
    form->Ext2RangeConfig->UserToggle(3);
    EXPECT_EQ(ItemsOf(form->Ext2PeakOver->Items()), (QStringList{"Off", "250mV"}));
    form->Ext2PeakOver->UserSelect(1);
    EXPECT_EQ(form->RangeState.RangeSkipFlags[RangeSkip34::Ext2PeakOver], 4);
}

TEST_F(SkippingPanels, TheLastKeptExternalRangeStaysKept)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.SkipEditBtn1->Click();
    f.Ext1RangeConfig->UserToggle(1);
    ASSERT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::Ext1Keep + 1], 1);
    f.Ext1RangeConfig->UserToggle(1);
    EXPECT_TRUE(f.Ext1RangeConfig->Checked(1));
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::Ext1Keep + 1], 1);
    EXPECT_EQ(ItemsOf(f.Ext1PeakOver->Items()), (QStringList{"Off", "5V"}));

    // With another kept, it can go.
    f.Ext1RangeConfig->UserToggle(0);
    f.Ext1RangeConfig->UserToggle(1);
    EXPECT_FALSE(f.Ext1RangeConfig->Checked(1));
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::Ext1Keep + 1], 0);

    // Ext2: the last of six.
    for (int item = 0; item < 6; ++item) {
        ASSERT_FALSE(f.Ext2RangeConfig->Checked(item)) << item;
    }
    f.Ext2RangeConfig->UserToggle(4);
    f.Ext2RangeConfig->UserToggle(4);
    EXPECT_TRUE(f.Ext2RangeConfig->Checked(4));
}

TEST_F(SkippingPanels, AllRangeKeepsEveryRangeOrOnlyTheTopOnes)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.SkipEditBtn1->Click();
    f.RangeState.RangeSkipFlags[RangeSkip2::CurrentPeakOver] = 2;
    f.SkipAllRangeCurrentCheckBox->Click();
    for (int item = 0; item < 12; ++item) {
        EXPECT_TRUE(f.CurrentRangeConfig1->Checked(item)) << item;
        EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::CurrentKeep + static_cast<size_t>(item)], 1);
    }
    EXPECT_EQ(f.CurrentPeakOver->Items().Count(), 13);
    EXPECT_EQ(f.CurrentPeakOver->Text(), "10mA");

    f.SkipAllRangeCurrentCheckBox->Click();
    EXPECT_EQ(ItemsOf(f.CurrentPeakOver->Items()), (QStringList{"Off", "200mA", "20A"}));
    EXPECT_EQ(f.CurrentPeakOver->Text(), kOff);
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::CurrentPeakOver], 0);
    for (int item = 0; item < 12; ++item)
        EXPECT_EQ(f.CurrentRangeConfig1->Checked(item), item == 5 || item == 11) << item;

    // The external kinds keep their top range.
    f.SkipAllRangeExt2CheckBox->Click();
    f.SkipAllRangeExt2CheckBox->Click();
    EXPECT_EQ(ItemsOf(f.Ext2PeakOver->Items()), (QStringList{"Off", "2V"}));
    EXPECT_TRUE(f.Ext2RangeConfig->Checked(5));
    EXPECT_FALSE(f.Ext2RangeConfig->Checked(4));

    // Class 1: voltage and current together, the always-kept ones untouched.
    ASSERT_TRUE(Connect("QEL-4102"));
    form->SkipEditBtn->Click();
    form->SkipAllRangeCheckBox->Click();
    EXPECT_TRUE(form->VoltRangeConfig->Checked(0));
    EXPECT_TRUE(form->CurrentRangeConfig->Checked(10));
    EXPECT_EQ(form->RangeState.RangeSkipFlags[RangeSkip1::CurrentKeep + 6], 1);
    form->SkipAllRangeCheckBox->Click();
    EXPECT_FALSE(form->VoltRangeConfig->Checked(0));
    EXPECT_TRUE(form->VoltRangeConfig->Checked(5));
    EXPECT_TRUE(form->CurrentRangeConfig->Checked(11));
    EXPECT_EQ(form->RangeState.RangeSkipFlags[RangeSkip1::CurrentKeep + 6], 0);
    EXPECT_EQ(form->RangeState.RangeSkipFlags[RangeSkip1::CurrentKeep + 5], 1);
}

TEST_F(SkippingPanels, OkSendsEveryKindAndWithSkippingOffNothingMore)
{
    ASSERT_TRUE(Connect("QEL-4201", "V1.12"));
    TQELForm& f = *form;
    f.SkipEditBtn1->Click();
    f.VoltRangeConfig1->UserToggle(2);
    f.VoltPeakOver->UserSelect(1);
    f.Ext1RangeConfig->UserToggle(0);
    f.Ext2RangeConfig->UserToggle(5);
    f.SkippConfigOkBtn1->Click();
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         ":VOLT:CONF 60.0V,600.0V", ":VOLT:CONF?", ":VOLT:POJ 60.0V", ":VOLT:POJ?",
                         ":CURR:POJ OFF", ":CURR:POJ?", ":CURR:EXTS:CONF1 2.50V", ":CURR:EXTS:CONF1?",
                         ":CURR:EXTS:POJ1 OFF", ":CURR:EXTS:POJ1?", ":CURR:EXTS:CONF2 2.00V",
                         ":CURR:EXTS:CONF2?", ":CURR:EXTS:POJ2 OFF", ":CURR:EXTS:POJ2?"}));
    EXPECT_EQ(Instrument().KeptRanges(RangeKind::Volt),
              (std::vector<bool>{false, false, true, false, false, true}));
    EXPECT_EQ(Instrument().PeakOverJump(RangeKind::Volt), 3);
    EXPECT_FALSE(f.VASkippingEditPanel1->Visible());
    EXPECT_TRUE(f.QELPage->Enabled());
    EXPECT_EQ(f.VoltRange1->Items().Count(), 6) << "skipping off: the groups are not refilled";
    EXPECT_EQ(f.RangeState.RangeSettling, 0);
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::LastSentVoltKeep + 2], 1);
}

TEST_F(SkippingPanels, OkWithSkippingOnRefillsTheGroupsThenReadsBackOrSettles)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    TQELForm& f = *form;
    f.RangeState.RangeSkipFlags[RangeSkip34::On] = 1;
    f.RangeState.RangeSkipFlags[RangeSkip34::LastSentOn] = 1;
    f.SkipEditBtn1->Click();
    f.VoltRangeConfig2->UserToggle(3);
    f.SkippConfigOkBtn1->Click();
    std::vector<std::string> log = Log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{":VOLTAGE:RANGE?", ":CURRENT:RANGE?", ":RECALL:WARN?"}));
    EXPECT_EQ(ItemsOf(f.VoltRange2->Items()), (QStringList{"150V", "1000V"}));
    EXPECT_EQ(f.RangeState.RangeSettling, 0);

    // Voltage on auto range: a settle of one tick; the current on auto range: five.
    for (const auto& [volt, current, target] : {std::tuple{true, false, 1}, std::tuple{true, true, 5}}) {
        Instrument().ClearLog();
        f.SysConfigPanel1->SetEnabled(true);
        f.VoltAutoCheckBox1->SetCheckedNoClick(volt);
        f.CurrentAutoCheckBox1->SetCheckedNoClick(current);
        f.SkipEditBtn1->Click();
        f.SkippConfigOkBtn1->Click();
        EXPECT_EQ(Log(), (std::vector<std::string>{":VOLT:POJ OFF", ":VOLT:POJ?", ":CURR:POJ OFF",
                                                   ":CURR:POJ?", ":CURR:EXTS:POJ1 OFF", ":CURR:EXTS:POJ1?",
                                                   ":CURR:EXTS:POJ2 OFF", ":CURR:EXTS:POJ2?"}))
            << "the lists are unchanged";
        EXPECT_EQ(f.RangeState.RangeSettling, 1);
        EXPECT_EQ(f.RangeState.RangeSettleTarget, target);
        EXPECT_FALSE(f.SysConfigPanel1->Enabled());
    }
}

TEST_F(SkippingPanels, TheTestReportBoxesDecideBetweenSettleAndReadBack)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.TestReportMode = 1;
    f.RangeState.RangeSkipFlags[RangeSkip2::On] = 1;
    f.CurrentAutoCheckBox1->SetCheckedNoClick(true); // the settings page's box does not count here
    f.TestReportVoltAutoCheckBox1->SetCheckedNoClick(true);
    f.TestReportSkipEditBtn1->Click();
    f.SkippConfigOkBtn1->Click();
    EXPECT_EQ(f.RangeState.RangeSettleTarget, 1);
    EXPECT_FALSE(f.TestReportConfigSysPanel1->Enabled());
    EXPECT_TRUE(f.SysConfigPanel1->Enabled());
}

TEST_F(SkippingPanels, TheEEditionAndClassOneSendOnlyVoltageAndCurrent)
{
    ASSERT_TRUE(Connect("QEL-4201E"));
    form->SkipEditBtn1->Click();
    form->CurrentRangeConfig1->UserToggle(0);
    form->SkippConfigOkBtn1->Click();
    EXPECT_EQ(Log(),
              (std::vector<std::string>{":VOLT:POJ OFF", ":VOLT:POJ?", ":CURR:CONF 5.0mA,200.0mA,20.000A",
                                        ":CURR:CONF?", ":CURR:POJ OFF", ":CURR:POJ?"}));

    ASSERT_TRUE(Connect("QEL-4102"));
    form->SkipEditBtn->Click();
    form->VoltRangeConfig->UserToggle(1);
    form->SkippConfigOkBtn->Click();
    EXPECT_EQ(Log(), (std::vector<std::string>{":VOLT:CONF 30.0V,600.0V", ":VOLT:CONF?"}));
    EXPECT_FALSE(form->VASkippingEditPanel->Visible());
    EXPECT_TRUE(form->QELPage->Enabled());
}

TEST_F(SkippingPanels, ALostLinkDuringOkStopsTheSequenceAndFreesThePages)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.RangeState.RangeSkipFlags[RangeSkip2::On] = 1;
    f.SkipEditBtn1->Click();
    f.CurrentRangeConfig1->UserToggle(3);
    Instrument().AddFault(Fault::Make(FaultKind::CloseConnection, ":CURR:CONF?"));
    f.SkippConfigOkBtn1->Click();
    std::vector<std::string> log = Log();
    EXPECT_EQ(log.back(), ":CURR:CONF?");
    EXPECT_EQ(f.OffLine, 1);
    EXPECT_FALSE(f.VASkippingEditPanel1->Visible());
    EXPECT_TRUE(f.QELPage->Enabled());
    EXPECT_EQ(f.RangeState.RangeSettling, 0);
}

TEST_F(SkippingPanels, CancelRestoresTheLastSentStateAndTheNextOpeningShowsIt)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.RangeState.RangeSkipFlags[RangeSkip2::On] = 1;
    f.RangeState.RangeSkipFlags[RangeSkip2::LastSentCurrentPeakOver] = 12;
    f.SkipEditBtn1->Click();
    f.VoltRangeConfig1->UserToggle(0);
    f.SkipAllRangeExt1CheckBox->Click();
    f.SkipAllRangeCurrentCheckBox->Click();
    f.CurrentPeakOver->UserSelect(3);
    ASSERT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::CurrentPeakOver], 3);
    f.SkippConfigCancelBtn1->Click();
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(f.VASkippingEditPanel1->Visible());
    EXPECT_TRUE(f.QELPage->Enabled());
    for (size_t entry = RangeSkip2::VoltKeep; entry < RangeSkip2::LastSentOn; ++entry)
        EXPECT_EQ(f.RangeState.RangeSkipFlags[entry],
                  f.RangeState.RangeSkipFlags[entry + RangeSkip2::LastSentOn - RangeSkip2::On])
            << entry;
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::CurrentPeakOver], 12);
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::On], 1) << "the on flag stays";

    f.SkipEditBtn1->Click();
    EXPECT_FALSE(f.VoltRangeConfig1->Checked(0));
    EXPECT_FALSE(f.Ext1RangeConfig->Checked(0));
    EXPECT_FALSE(f.CurrentRangeConfig1->Checked(0));
    EXPECT_EQ(f.CurrentPeakOver->Text(), "20A");

    // Class 1.
    ASSERT_TRUE(Connect("QEL-4102"));
    form->SkipEditBtn->Click();
    form->CurrentRangeConfig->UserToggle(2);
    form->SkippConfigCancelBtn->Click();
    EXPECT_EQ(form->RangeState.RangeSkipFlags[RangeSkip1::CurrentKeep + 2], 0);
    form->SkipEditBtn->Click();
    EXPECT_FALSE(form->CurrentRangeConfig->Checked(2));
}
