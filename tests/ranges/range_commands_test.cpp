// Range set and read-back against the simulated instrument: the exact command and query
// of every kind, what a confirmed range changes, the unchanged-value tests, the
// configuration load rules, and what refused, missing, late and lost replies do.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ranges/RangeFixture.h"

using sim::Fault;
using sim::FaultKind;

namespace {

// One range set from request to readout. The readout need not repeat the command: "500.0mA" is
// shown as 0.5 A, while Ext2 on V1.12 shows "500.0mV" as 500 mV.
struct SetCase {
    const char* Model;
    const char* Firmware;
    int CrestFactorItem;
    int CurrentInput;
    const char* Kind;
    // Position in the full list of the kind, input and crest factor; index 0 of the class 1
    // current is 5 mA under CF3 and 2.5 mA under CF6.
    int Index;
    const char* Command;
    const char* Number;
    const char* Unit; // nullptr for the voltage: its unit label is not touched
    // Voltages count in V, currents in mA and sensor inputs in mV.
    double Scale;     // the A/D factor of the input
    // Read for current rows alone; false in the CF6A row, where the report label has to keep its
    // former text.
    bool ReportToo;
};

} // namespace

using RangeCommands = RangeSimTest;

TEST_F(RangeCommands, EveryRangeSetSendsItsCommandAndQueryAndShowsTheConfirmedRange)
{
    // The factor follows the index and not the halved range: 2.5 mA under CF6 is computed with 5,
    // the CF3 range of index 0, and 30 A with 60000. Class 1 rows carry the extra 1.414.
    const SetCase cases[] = {
        {"QEL-4102", "", 0, 0, "Volt", 3, ":VOLTAGE:RANGE 150.0V", "150", nullptr, 150 * 3.0 / 32768 * 1.414,
         true},
        {"QEL-4102", "", 1, 0, "Current", 0, ":CURRENT:RANGE 2.5mA", "2.5", "mA", 5 * 3.0 / 32768 * 1.414,
         true},
        {"QEL-4201", "", 0, 0, "Current", 6, ":CURRENT:RANGE 500.0mA", "0.5", "A", 500 * 3.0 / 32768, true},
        {"QEL-4201", "", 0, 1, "Current", 0, ":CURRENT:RANGE EXTERNAL1,2.50V", "2.5", "V", 2500 * 3.0 / 32768,
         true},
        {"QEL-4201", "V1.07", 1, 2, "Current", 4, ":CURRENT:RANGE EXTERNAL2,0.50V", "0.5", "V",
         1000 * 3.0 / 32768, true},
        {"QEL-4201", "V1.12", 1, 2, "Current", 4, ":CURRENT:RANGE EXTERNAL2,500.0mV", "500", "mV",
         1000 * 3.0 / 32768, true},
        {"QEL-4203", "", 0, 0, "Volt", 6, ":VOLTAGE:RANGE 1000.0V", "1000", nullptr, 1000 * 3.0 / 32768,
         true},
        {"QEL-4203-HC", "", 1, 0, "Current", 5, ":CURRENT:RANGE 30.00A", "30", "A", 60000 * 3.0 / 32768,
         true},
        {"QEL-4202", "", 2, 0, "Current", 0, ":CURRENT:RANGE 250.0mA", "0.25", "A", 500 * 3.0 / 32768, false},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(std::string(c.Model) + " " + c.Command);
        ASSERT_TRUE(Connect(c.Model, c.Firmware));
        TQELForm& f = *form;
        // Has to come before the set, because the crest factor decides which text an index is sent
        // as.
        UseCrestFactor(c.CrestFactorItem);
        if (f.ModelClass >= 2)
            f.CurrentInput() = c.CurrentInput;
        const bool voltage = std::string(c.Kind) == "Volt";
        // The input's value serves below as the slot of the range index and, for currents, as the
        // instrument's range kind.
        const RangeInput input = RangeInputOf(f.ModelClass, !voltage, c.CurrentInput);
        f.ReportMeasCurrentRangeLab->SetCaption("before");
        *f.RangeCacheOf(input) = c.Index == 0 ? 1 : 0;

        // The cache was just given another index, 1 for a request of 0 and 0 for the rest; an
        // equal one would count as unchanged and send nothing.
        f.SetInputRange(c.Kind, c.Index);

        std::string query = voltage ? ":VOLTAGE:RANGE?" : ":CURRENT:RANGE?";
        EXPECT_EQ(Log(), (std::vector<std::string>{c.Command, query}));
        EXPECT_EQ(f.ExchangeState.RetryCount, 0);
        EXPECT_EQ(f.RangeState.RangeIndex[static_cast<size_t>(input)], c.Index);
        EXPECT_EQ(*f.RangeCacheOf(input), c.Index);
        EXPECT_EQ(f.RangeGroupOf(input)->ItemIndex(), c.Index);
        EXPECT_EQ((voltage ? f.MeasVoltRangeLab : f.MeasCurrentRangeLab)->Caption().toStdString(), c.Number);
        if (voltage) {
            EXPECT_EQ(f.ReportMeasVoltRangeLab->Caption().toStdString(), c.Number);
            EXPECT_DOUBLE_EQ(f.RangeState.AdVoltScale, c.Scale);
        } else {
            EXPECT_EQ(f.MeasCurrentRangeUnitLab->Caption().toStdString(), c.Unit);
            EXPECT_EQ(f.ReportMeasCurrentRangeLab->Caption().toStdString(),
                      c.ReportToo ? c.Number : "before");
            EXPECT_DOUBLE_EQ(f.RangeState.AdCurrentScale, c.Scale);
        }
        // The cast relies on both enumerations numbering the current inputs alike; a new input has
        // to be added to both in the same place.
        sim::RangeKind kind =
            voltage ? sim::RangeKind::Volt : static_cast<sim::RangeKind>(static_cast<int>(input));
        // Asks the instrument itself, so a readout that merely repeats the request is not enough.
        EXPECT_EQ(Instrument().ManualRange(kind), c.Index);
    }
}

TEST_F(RangeCommands, AnUnchangedRangeSendsNothingAndAReadBackFillsTheCache)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.SetInputRange("Volt", 2);
    Instrument().ClearLog();
    // A leftover count, to show that a call that sends nothing still clears it and is not taken
    // for a failed exchange.
    f.ExchangeState.RetryCount = 3;
    f.SetInputRange("Volt", 2);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(f.ExchangeState.RetryCount, 0);

    // The instrument changes range on its own; the read-back follows it into the cache.
    Instrument().Handle(":VOLTAGE:RANGE 300.0V", sim::Link::Tcp);
    f.QueryInputRange("Volt");
    // The first line is the direct command above, which the instrument logs too; the read-back
    // itself is a single query.
    EXPECT_EQ(Log(), (std::vector<std::string>{":VOLTAGE:RANGE 300.0V", ":VOLTAGE:RANGE?"}));
    // 300 V is index 4 of the CF3 list 15, 30, 60, 150, 300, 600 V.
    EXPECT_EQ(f.SentSettings2[Settings2::SentVoltRange], 4);
    EXPECT_EQ(f.RangeState.RangeIndex[0], 4);
    EXPECT_EQ(f.MeasVoltRangeLab->Caption(), "300");
    // An auto-ranged current input on Ext1 reads back in the Ext1 table.
    f.CurrentInput() = 1;
    Instrument().Handle(":CURRENT:RANGE EXTERNAL1,5.00V", sim::Link::Tcp);
    f.QueryInputRange("Current");
    EXPECT_EQ(f.SentSettings2[Settings2::SentExt1Range], 1);
    EXPECT_EQ(f.RangeState.RangeIndex[2], 1);
    // 5 V counts as 5000 mV, about 0.458 for each step of the converter.
    EXPECT_DOUBLE_EQ(f.RangeState.AdCurrentScale, 5000 * 3.0 / 32768);
    EXPECT_DOUBLE_EQ(f.RangeState.AdVoltScale, 300 * 3.0 / 32768) << "the voltage factor stays";
}

TEST_F(RangeCommands, ARefusedRangeIsSentFourTimesThenDroppedSilently)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    TQELForm& f = *form;
    // Gives the window a confirmed range that is not the first, so that the refused one can be
    // told from it.
    f.SetInputRange("Volt", 3);
    Instrument().ClearLog();
    Instrument().AddFault(Fault::Make(FaultKind::Refuse, ":VOLTAGE:RANGE", -1));
    f.SetInputRange("Volt", 1);
    // The instrument stays on range 3, so no read-back matches and the pair is repeated three
    // times.
    EXPECT_EQ(Log(), Pairs(":VOLTAGE:RANGE 30.0V", ":VOLTAGE:RANGE?", 4));
    EXPECT_EQ(f.ExchangeState.RetryCount, 3);
    EXPECT_EQ(f.OffLine, 0);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_EQ(f.RangeState.RangeIndex[0], 3) << "only a confirmed range is shown";
    EXPECT_EQ(f.VoltRange2->ItemIndex(), 3);
    EXPECT_EQ(f.SentSettings34[Settings34::SentVoltRange], 1) << "cache-first: counted as sent";
    Instrument().ClearLog();
    // The cache holds 1 already, so the same request is not sent again, although the instrument is
    // still on range 3.
    f.SetInputRange("Volt", 1);
    EXPECT_TRUE(Log().empty());
}

TEST_F(RangeCommands, MissingAndLateRepliesAreAskedForAgain)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    // Only the query goes unanswered, yet the command is repeated with it: an attempt is always
    // the pair.
    Instrument().AddFault(Fault::Make(FaultKind::NoReply, ":CURRENT:RANGE?", -1));
    f.SetInputRange("Current", 3);
    EXPECT_EQ(Log(), Pairs(":CURRENT:RANGE 50.0mA", ":CURRENT:RANGE?", 4));
    EXPECT_EQ(f.ExchangeState.RetryCount, 3);
    Instrument().ClearFaults();

    // A late reply within the LAN read's wait of 2 s is waited for.
    Instrument().ClearLog();
    Fault late = Fault::Make(FaultKind::Delay, ":CURRENT:RANGE?");
    late.delayMs = 600;
    Instrument().AddFault(late);
    f.SetInputRange("Current", 4);
    // One pair shows that the 600 ms were waited out and not answered with a retry.
    EXPECT_EQ(Log(), Pairs(":CURRENT:RANGE 100.0mA", ":CURRENT:RANGE?", 1));
    EXPECT_EQ(f.ExchangeState.RetryCount, 0);
    EXPECT_EQ(f.RangeState.RangeIndex[1], 4);

    // The read-back asks again without its wait.
    Instrument().ClearLog();
    // With a count of 1 the first query is lost and the second is answered, which makes the two
    // queries in the log.
    Instrument().AddFault(Fault::Make(FaultKind::NoReply, ":CURRENT:RANGE?", 1));
    f.QueryInputRange("Current");
    EXPECT_EQ(Log(), (std::vector<std::string>(2, ":CURRENT:RANGE?")));
    EXPECT_EQ(f.RangeState.RangeIndex[1], 4);
}

TEST_F(RangeCommands, ALostLinkStopsTheExchangeAtOnce)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    Instrument().AddFault(Fault::Make(FaultKind::CloseConnection, ":VOLTAGE:RANGE?"));
    f.SetInputRange("Volt", 1);
    // A closed connection ends the exchange after one pair, while a missing reply on an open link
    // is tried four times.
    EXPECT_EQ(Log(), (std::vector<std::string>{":VOLTAGE:RANGE 30.0V", ":VOLTAGE:RANGE?"}));
    EXPECT_EQ(f.OffLine, 1);
    // Exactly one message; a refused range gives none.
    EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{"''Tessivar'' Connection Off-Line !"}));
}

TEST_F(RangeCommands, WhileAConfigurationLoadsTheRangeIsComparedWithThePreLoadRange)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    TQELForm& f = *form;
    f.LoadingConfig = 1;
    // The reader has put the file's range into the cache already; the instrument is in the
    // pre-load range, so the same index goes out all the same.
    f.SentSettings34[Settings34::SentVoltRange] = 6;
    // Differs from the 6 asked for. Compared with the cache, which holds 6 already, the range
    // would not go out.
    f.RangeState.PreLoadVoltRange = 0;
    f.SetInputRange("Volt", 6);
    // The seventh voltage range of classes 3 and 4 has its parameter while loading too.
    EXPECT_EQ(Log(), (std::vector<std::string>{":VOLTAGE:RANGE 1000.0V", ":VOLTAGE:RANGE?"}));
    EXPECT_EQ(f.ExchangeState.RetryCount, 0) << "no give-up for the next poll to take as a lost link";
    EXPECT_EQ(f.RangeState.RangeIndex[0], 6);

    Instrument().ClearLog();
    f.RangeState.PreLoadVoltRange = 2;
    // Now the other way round: the cache differs from the request, the pre-load range equals it,
    // and nothing is sent.
    f.SentSettings34[Settings34::SentVoltRange] = 5;
    f.SetInputRange("Volt", 2);
    EXPECT_TRUE(Log().empty()) << "the instrument is in that range already";

    f.RangeState.PreLoadCurrentRange = 1;
    // During a load the read-back updates the pre-load range as well as the cache; the instrument
    // is still on 6 from the first set.
    f.QueryInputRange("Volt");
    EXPECT_EQ(f.RangeState.PreLoadVoltRange, 6) << "the range read back";
    EXPECT_EQ(f.RangeState.PreLoadCurrentRange, 1);
    EXPECT_EQ(f.SentSettings34[Settings34::SentVoltRange], 6);
}

TEST_F(RangeCommands, NoCommandGoesOutWithoutItsParameter)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    // Planted to show that a request dropped for want of a parameter leaves no retry count behind.
    f.ExchangeState.RetryCount = 2;
    f.SetInputRange("Volt", 6); // class 2 has six voltage ranges
    // A sensor input's range beyond its table would leave only the input's prefix ("EXTERNAL1,").
    f.CurrentInput() = 1;
    f.SetInputRange("Current", 3); // Ext1 has three ranges
    f.CurrentInput() = 2;
    f.SetInputRange("Current", 6); // Ext2 has six
    // Without a crest factor there is no list to take the text from, so even a valid index is
    // dropped.
    f.CFSetup1->SetItemIndex(-1);
    f.SetInputRange("Volt", 1); // no crest factor shown
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(f.ExchangeState.RetryCount, 0);
    // The caches stay at 0: a request without a parameter must not count as sent, or the cache
    // would name a range the instrument never got.
    EXPECT_EQ(f.SentSettings2[Settings2::SentVoltRange], 0);
    EXPECT_EQ(f.SentSettings2[Settings2::SentExt1Range], 0);
    EXPECT_EQ(f.SentSettings2[Settings2::SentExt2Range], 0);
}

TEST_F(RangeCommands, AnInputSwitchSendsTheRangeEvenWhenItIsCached)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.CurrentInput() = 1;
    f.SentSettings2[Settings2::SentExt1Range] = 2;
    // The cached range equals the request, so it is this mark that makes the command go out. It is
    // needed because the range command also names the input and so switches the instrument to it.
    f.ExtInputSwitched = 1;
    f.SetInputRange("Current", 2);
    EXPECT_EQ(Log(), (std::vector<std::string>{":CURRENT:RANGE EXTERNAL1,10.0V", ":CURRENT:RANGE?"}));
    EXPECT_EQ(Instrument().CurrentInput(), 1);
    EXPECT_EQ(f.RangeState.RangeIndex[2], 2);

    // The voltage ignores the switch mark.
    Instrument().ClearLog();
    // Equal to the request while the mark is still set, so nothing but the cache decides for the
    // voltage.
    f.SentSettings2[Settings2::SentVoltRange] = 1;
    f.SetInputRange("Volt", 1);
    EXPECT_TRUE(Log().empty());

    // Switched while loading: the first reply ends the exchange, nothing is shown.
    Instrument().ClearLog();
    f.LoadingConfig = 1;
    f.CurrentInput() = 2;
    // Equal to the request as well, so the exchange below is again due to the mark, which the
    // earlier sets have not cleared.
    f.RangeState.PreLoadCurrentRange = 0;
    f.MeasCurrentRangeLab->SetCaption("before");
    // Slot 3 is Ext2; a confirmed set would turn this 5 into 0.
    f.RangeState.RangeIndex[3] = 5;
    f.SetInputRange("Current", 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{":CURRENT:RANGE EXTERNAL2,50.0mV", ":CURRENT:RANGE?"}));
    EXPECT_EQ(f.RangeState.RangeIndex[3], 5);
    EXPECT_EQ(f.MeasCurrentRangeLab->Caption(), "before");
    EXPECT_DOUBLE_EQ(f.RangeState.AdCurrentScale, 10000 * 3.0 / 32768) << "still the Ext1 factor";
}

TEST_F(RangeCommands, TheTestReportPageSendsByItsOwnCrestFactorAndShowsInItsOwnGroup)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    TQELForm& f = *form;
    // The instrument is put on CF6 as well, so that it knows the 15 V range and confirms it.
    Instrument().SetCrestFactor(1);
    *f.SettingEntry(Setting::CrestFactorSetting) = 1;
    f.FillRangeRadioGroups();
    f.TestReportMode = 1;
    // The two groups disagree on purpose: index 1 is 15 V under CF6 and 30 V under CF3, so the
    // command tells which group was read.
    f.TestReportCFSetup->SetItemIndex(1);
    f.CFSetup->SetItemIndex(0);
    // Another index than the one set, so that a change to the settings page's group would show.
    f.VoltRange->SetItemIndex(4);
    f.SetInputRange("Volt", 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{":VOLTAGE:RANGE 15.0V", ":VOLTAGE:RANGE?"}));
    EXPECT_EQ(f.TestReportVoltRange->ItemIndex(), 1);
    EXPECT_EQ(f.VoltRange->ItemIndex(), 4);
    EXPECT_EQ(f.ReportMeasVoltRangeLab->Caption(), "15");
}
