// Settings memory dump: the simulator's dumps decoded by the program's reader, lengths, faults and edge
// bytes.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "dump/FramDump.h"
#include "dump/SettingsState.h"
#include "recall/SettingsDump.h"

namespace {

// Builds the model description that both the simulator and the expectations work from. Only the
// exact name "QEL-4201E" turns on the E edition. The high current edition is not read from the
// name, so a caller passing an "-HC" name must also pass highCurrent as true.
sim::ModelInfo Model(const std::string& name, int modelClass, const std::string& firmware = "V1.12",
                     bool highCurrent = false)
{
    sim::ModelInfo m;
    m.Model = name;
    m.ModelClass = modelClass;
    m.Firmware = firmware;
    m.HighCurrent = highCurrent;
    m.EEdition = name == "QEL-4201E";
    return m;
}

// Settings far from the defaults, each a different value, so a byte read from the wrong place shows.
sim::SettingsState Distinctive(const sim::ModelInfo& model)
{
    // Starting from the defaults of the model keeps any field not set below valid for that model.
    sim::SettingsState s = sim::DefaultSettingsState(model);
    s.MeasureMode = 2;
    s.CrestFactor = 1;
    s.VoltAuto = false;
    s.VoltRange = 4;
    s.CurrentAuto = false;
    s.CurrentRange = 5;
    s.Ext1Range = 2;
    s.Ext2Range = 3;
    s.CurrentInput = 0;
    s.SyncSource = 1;
    s.Filter = true;
    s.LineFilter = true;
    s.FreqFilter = false;
    s.AutoZero = false;
    s.ThdMode = 1;
    s.HarmOrder = 37;
    s.HarmPllSource = 3;
    s.UpdateRate = 8;
    s.RateTimeout = 2;
    s.RateTimeoutSync = 4;
    s.AvgState = true;
    s.AvgType = 1;
    // The value is a chooser index, and the dump holds it plus one: class 1 writes 6 for this 5,
    // the other classes 4 for this 3.
    s.AvgCount = model.ModelClass == 1 ? 5 : 3;
    s.MaxHold = true;
    s.PtOn = true;
    s.PtRatio = 1500;
    s.CtOn = false;
    // The largest ratio the four bytes can carry with a full thousandths part: 65535 whole and 999
    // thousandths, which is 255, 255, 3, 231 in the dump.
    s.CtRatio = 65535999;
    s.ScalingElement = 2;
    for (int e = 0; e < 4; ++e) {
        // The element number is added to each ratio and the switches differ in pattern, so a
        // reader that takes the scaling of one element for another fails on the values.
        s.Scaling[e] = {e % 2 == 0, 1001 + e, e == 1, 2250 + e, e == 3, 999 + e};
        s.ExtRatio[e] = {3000 + e, 4125 + e};
    }
    s.ExtRatioElement = 3;
    s.DAFormat = 1;
    // 300 hours do not fit in one byte: they go out as 1 and 44, since 256 + 44 = 300. This makes
    // a reader that drops the high byte of the hours visible.
    s.DAIntegTime = {300, 59, 7};
    for (int n = 0; n < 12; ++n) {
        // 5 and 18 share no factor, so the twelve channels get twelve different items: 0, 5, 10,
        // 15, 2, 7, 12, 17, 4, 9, 14, 1.
        s.DAChannelItem[n] = (n * 5) % 18;
        s.DAChannelElement[n] = n % 4;
    }
    s.IntegMode = 1;
    s.IntegFunction = 1;
    // 258 hours are 1 * 256 + 2, and the whole time is 258 * 3600 + 3 * 60 + 4 = 928984 seconds,
    // the total each round trip expects.
    s.IntegTime = {258, 3, 4};
    s.IntegElement = 3;
    s.RangeSkip = true;
    // Voltage flags alternate, while the current flags below drop every third one starting at
    // index 1. The different periods show a shifted read or a mix-up of the two tables.
    for (std::size_t k = 0; k < s.VoltKept.size(); ++k)
        s.VoltKept[k] = k % 2 == 0;
    for (std::size_t k = 0; k < s.CurrentKept.size(); ++k)
        s.CurrentKept[k] = k % 3 != 1;
    s.Ext1Kept = {true, false, true};
    s.Ext2Kept = {false, true, true, false, true, false};
    s.VoltPeakOver = 3;
    s.CurrentPeakOver = 6;
    s.Ext1PeakOver = 2;
    s.Ext2PeakOver = 5;
    s.DisplayItems[0] = {21, 2, 6, 9, 14, 15, 16, 22, 41, 42};
    s.DisplayItems[1] = {43, 8, 4, 11, 0, 1, 5, 44, 19, 20};
    s.DisplayElements[1] = {1, 2, 3, 4, 5, 1, 2, 3, 4, 5};
    s.DisplayGroup = 2;
    return s;
}

// Ratios are compared as whole thousandths, so 1.001 is checked as exactly 1001 with no
// floating-point rounding.
int Milli(const DumpRatio& r) { return r.Milli(); }

// Compares one element's scaling with the state it was dumped from. The scaling states decode to 1
// for on and 0 for off, the reverse of the chooser settings such as Filter or AvgState, where on
// is item 0.
void ExpectScaling(const DumpScaling& d, const sim::ScalingState& s)
{
    EXPECT_EQ(d.VtState, s.VtOn ? 1 : 0);
    EXPECT_EQ(Milli(d.VtRatio), s.VtRatio);
    EXPECT_EQ(d.CtState, s.CtOn ? 1 : 0);
    EXPECT_EQ(Milli(d.CtRatio), s.CtRatio);
    EXPECT_EQ(d.SfState, s.SfOn ? 1 : 0);
    EXPECT_EQ(Milli(d.SfRatio), s.SfRatio);
}

} // namespace

// A dump is three decimal digits per byte, so a length is three times the byte count: 597
// characters are 199 bytes and 1188 are 396. In classes 3 and 4 part 1 grows by one byte at
// firmware 1.12, from 930 to 933 characters, while part 2 stays at 633 on both sides of that step.
TEST(SettingsDumpLength, EachClassAsksForItsOwnLength)
{
    struct Case {
        sim::ModelInfo Model;
        double Firmware;
        int Part;
        int Length;
    };
    const Case cases[] = {
        {Model("QEL-4102", 1, "V1.05"), 1.05, 1, 597},
        {Model("QEL-4201", 2, "V1.02"), 1.02, 1, 1188},
        {Model("QEL-4201E", 2, "V1.02"), 1.02, 1, 1188},
        {Model("QEL-4203", 3, "V1.12"), 1.12, 1, 933},
        {Model("QEL-4203", 3, "V1.11"), 1.11, 1, 930},
        {Model("QEL-4202-HC", 4, "V1.19", true), 1.19, 1, 933},
        {Model("QEL-4202", 4, "V1.0"), 1.0, 1, 930},
        {Model("QEL-4203", 3, "V1.11"), 1.11, 2, 633},
        {Model("QEL-4202", 4, "V1.12"), 1.12, 2, 633},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Model.Model + " " + c.Model.Firmware + " part " + std::to_string(c.Part));
        // The simulator's own lengths are its tests' (Dump.LengthsPerClassAndFirmware).
        EXPECT_EQ(ExpectedDumpLength(c.Model.ModelClass, c.Firmware, c.Part), c.Length);
    }
    // Classes 1 and 2 have a single dump. Asking for a second part gives length 0 or an empty
    // query rather than a guess, and this pair checks one class for each function.
    EXPECT_EQ(ExpectedDumpLength(1, 1.05, 2), 0);
    EXPECT_EQ(DumpQuery(2, 2), "");
}

// The simulator ignores blanks around a query but is strict about the rest. Class 1 takes the
// query with no part number, class 3 needs a part of 1 or 2 set off by a space, and anything else
// gets an empty reply, just as an unknown query does.
TEST(SettingsDumpQuery, OnlyTheClassOwnQueriesAreAnswered)
{
    sim::ModelInfo one = Model("QEL-4102", 1);
    sim::ModelInfo three = Model("QEL-4203", 3);
    sim::SettingsState s1 = sim::DefaultSettingsState(one);
    sim::SettingsState s3 = sim::DefaultSettingsState(three);
    EXPECT_EQ(sim::DumpReply(s1, one, "  :RECALL:FRAM?  ").size(), 597u);
    EXPECT_EQ(sim::DumpReply(s1, one, ":RECALL:FRAM? 1"), "");
    EXPECT_EQ(sim::DumpReply(s1, one, ":RECALL:WARN?"), "");
    EXPECT_EQ(sim::DumpReply(s3, three, ":RECALL:FRAM?"), "");
    EXPECT_EQ(sim::DumpReply(s3, three, ":RECALL:FRAM?1"), "");
    EXPECT_EQ(sim::DumpReply(s3, three, ":RECALL:FRAM? 3"), "");
    EXPECT_EQ(sim::DumpReply(s3, three, ":RECALL:FRAM? 2").size(), 633u);
}

TEST(SettingsDumpClass1, RoundTripCarriesEverySetting)
{
    sim::ModelInfo model = Model("QEL-4102", 1, "V1.05");
    sim::SettingsState s = Distinctive(model);
    std::optional<SettingsDump1> d = DecodeSettingsDump1(sim::DumpText(s, model));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->RangeSkipping, 1);
    // Class 1 has six voltage and twelve current flags. A kept range decodes to 1 and a skipped
    // one to 0.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(d->VoltRangeKept[k], s.VoltKept[k] ? 1 : 0) << k;
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(d->CurrentRangeKept[k], s.CurrentKept[k] ? 1 : 0) << k;
    EXPECT_EQ(d->CrestFactor, 1);
    EXPECT_EQ(d->CrestFactorSetting, 1);
    EXPECT_EQ(d->MeasureMode, 2);
    EXPECT_FALSE(d->VoltRange.Auto);
    // The dump stores a range as its index plus one because 0 means Auto, so index 4 comes from a
    // byte of 5.
    EXPECT_EQ(d->VoltRange.Index, 4);
    EXPECT_FALSE(d->CurrentRange.Auto);
    EXPECT_EQ(d->CurrentRange.Index, 5);
    EXPECT_EQ(d->SyncSource, 1);
    EXPECT_EQ(d->Filter, 0); // "On" is item 0
    // AutoZero was set to false and comes back as 1, since off is the second item of an on/off
    // chooser. MaxHold below was true and comes back as 0 for the same reason.
    EXPECT_EQ(d->AutoZero, 1);
    EXPECT_EQ(d->ThdMode, 1);
    EXPECT_EQ(d->AvgCount, 5);
    // The PT and CT states are plain flags, 1 for on, unlike the on/off choosers above.
    EXPECT_EQ(d->PtCtState[0], 1);
    EXPECT_EQ(d->PtCtState[1], 0);
    EXPECT_EQ(d->PtCtRatio[0].Milli(), 1500);
    EXPECT_DOUBLE_EQ(d->PtCtRatio[0].Value(), 1.5);
    EXPECT_EQ(d->PtCtRatio[1].Milli(), 65535999);
    EXPECT_EQ(d->IntegMode, 1);
    EXPECT_EQ(d->IntegFunction, 1);
    EXPECT_EQ(d->IntegTime.TotalSeconds(), 928984);
    EXPECT_EQ(d->MaxHold, 0);
    // Items 21, 2, 6, 9, 14, 15, 16, 22 of the instrument; AC+DC names code 0 and 3 by their rms form.
    const int codes[8] = {17, 1, 4, 7, 12, 13, 14, 18};
    const char* names[8] = {"THDV", "V+pk", "I+pk", "P+pk", "CFV", "CFI", "DEG", "THDI"};
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(d->ListRows[r].ItemCode, codes[r]) << r;
        EXPECT_EQ(d->ListRows[r].Name, names[r]) << r;
        // Class 1 rows carry no element, so the list code is the item code itself, with no
        // thousands added for an element.
        EXPECT_EQ(d->ListRows[r].ListItemCode, codes[r]) << r;
    }
}

TEST(SettingsDumpClass2, RoundTripCarriesEverySetting)
{
    sim::ModelInfo model = Model("QEL-4201", 2, "V1.02");
    sim::SettingsState s = Distinctive(model);
    // Ext1 is made the active input, overriding the internal shunt that the shared state selects.
    // The input changes which range byte decides Auto, so the test does not rest on the default
    // choice.
    s.CurrentInput = 1;
    std::optional<SettingsDump2> d = DecodeSettingsDump2(sim::DumpText(s, model), "QEL-4201");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->CurrentInput, 1);
    EXPECT_EQ(d->RangeSkipping, 1);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(d->VoltRangeKept[k], s.VoltKept[k] ? 1 : 0) << k;
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(d->CurrentRangeKept[k], s.CurrentKept[k] ? 1 : 0) << k;
    EXPECT_EQ(d->VoltPeakOver, 3);
    EXPECT_EQ(d->CurrentPeakOver, 6);
    EXPECT_EQ(d->CrestFactorSetting, 1);
    EXPECT_EQ(d->MeasureMode, 2);
    EXPECT_EQ(d->VoltRange.Index, 4);
    EXPECT_EQ(d->CurrentRanges.ActiveInput, 1);
    EXPECT_FALSE(d->CurrentRanges.Auto);
    // With fixed ranges all three inputs keep their own index, not just the active one: 5 for the
    // shunt, 2 for Ext1 and 3 for Ext2.
    EXPECT_EQ(d->CurrentRanges.CurrentRange, 5);
    EXPECT_EQ(d->CurrentRanges.Ext1Range, 2);
    EXPECT_EQ(d->CurrentRanges.Ext2Range, 3);
    EXPECT_EQ(d->SyncSource, 1);
    EXPECT_EQ(d->LineFilter, 0);
    EXPECT_EQ(d->FreqFilter, 1);
    EXPECT_EQ(d->AutoZero, 1);
    EXPECT_EQ(d->ThdMode, 1);
    // The harmonic order is a number and not a chooser index, so it is stored and read as it is,
    // with no one added or taken away.
    EXPECT_EQ(d->HarmOrder, 37);
    EXPECT_EQ(d->UpdateRate, 8);
    EXPECT_EQ(d->RateTimeout, 2);
    EXPECT_EQ(d->AvgState, 0);
    EXPECT_EQ(d->AvgType, 1);
    EXPECT_EQ(d->AvgCount, 3);
    EXPECT_EQ(d->MaxHold, 0);
    // The sensor, scaling and D/A fields sit in an optional that is filled for this edition. The
    // check stops the test before the reference below would be taken from an empty one.
    ASSERT_TRUE(d->ExtInputs);
    const Class2ExtInputs& x = *d->ExtInputs;
    EXPECT_EQ(x.Ext1RangeKept, (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(x.Ext2RangeKept, (std::array<int, 6>{0, 1, 1, 0, 1, 0}));
    EXPECT_EQ(x.Ext1PeakOver, 2);
    EXPECT_EQ(x.Ext2PeakOver, 5);
    // Class 2 has one element, so its scaling and sensor ratios come from entry 0 of the state
    // arrays and only the first four D/A channels are used.
    ExpectScaling(x.Scaling, s.Scaling[0]);
    EXPECT_EQ(x.ExtRatio[0].Milli(), 3000);
    EXPECT_EQ(x.ExtRatio[1].Milli(), 4125);
    EXPECT_EQ(x.DAFormat, 1);
    EXPECT_EQ(x.DAIntegTime.Hours, 300);
    EXPECT_EQ(x.DAIntegTime.TotalSeconds(), 300 * 3600 + 59 * 60 + 7);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(x.DAChannel[n], s.DAChannelItem[n]) << n;
    // Items 21, 2, 6, 9, 14, 15, 16, 22, 41, 42 of the instrument.
    const int codes[10] = {27, 1, 9, 17, 22, 23, 24, 28, 29, 30};
    // The class matters here: item 21 is code 27 in class 2 but 17 in class 1, so the two mappings
    // cannot be swapped.
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(d->ListRows[r].ItemCode, codes[r]) << r;
    EXPECT_EQ(d->ListRows[8].Name, "MCR");
    EXPECT_EQ(d->IntegMode, 1);
    EXPECT_EQ(d->IntegFunction, 1);
    EXPECT_EQ(d->IntegTime.TotalSeconds(), 928984);
}

// The edition is chosen by the model name given to the decoder. The E edition skips the sensor,
// scaling and output fields altogether, so even text that is not a number in them does no harm,
// and the current input is always the internal shunt.
TEST(SettingsDumpClass2, EEditionLeavesOutSensorScalingAndOutput)
{
    sim::ModelInfo model = Model("QEL-4201E", 2, "V1.02");
    sim::SettingsState s = Distinctive(model);
    s.CurrentInput = 2; // the edition has no sensor input; a stray byte must not pick one
    s.CurrentAuto = true;
    std::string dump = sim::DumpText(s, model);
    // Fields the edition does not read may hold anything.
    sim::PatchDumpField(dump, 94, "x?!");
    sim::PatchDumpField(dump, 126, "   ");
    std::optional<SettingsDump2> d = DecodeSettingsDump2(dump, "QEL-4201E");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->CurrentInput, 0);
    EXPECT_EQ(d->CurrentRanges.ActiveInput, 0);
    EXPECT_FALSE(d->CurrentRanges.Auto); // the Ext2 byte said Auto, the internal shunt is fixed
    EXPECT_EQ(d->CurrentRanges.CurrentRange, 5);
    EXPECT_FALSE(d->ExtInputs);
    EXPECT_EQ(d->HarmOrder, 37);

    // The same dump on the plain edition reads those fields and refuses the broken ones.
    EXPECT_FALSE(DecodeSettingsDump2(dump, "QEL-4201"));
}

TEST(SettingsDumpClass34, RoundTripCarriesEverySetting)
{
    // The two firmware versions give the long form of 933 characters and the short one of 930.
    // Everything checked in the loop has to decode alike from both, since the extra byte only
    // matters to the high current edition.
    for (const char* firmware : {"V1.12", "V1.05"}) {
        SCOPED_TRACE(firmware);
        sim::ModelInfo model = Model("QEL-4203", 3, firmware);
        sim::SettingsState s = Distinctive(model);
        s.CurrentInput = 2;
        // The decoder takes the firmware as a number and compares the text length against it, so
        // this has to agree with the string the simulator was given.
        double version = std::string(firmware) == "V1.12" ? 1.12 : 1.05;
        std::optional<SettingsDump34> d = DecodeSettingsDump34(sim::DumpText(s, model, 1), version, false);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->CurrentInput, 2);
        EXPECT_EQ(d->RangeSkipping, 1);
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(d->VoltRangeKept[k], s.VoltKept[k] ? 1 : 0) << k;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(d->CurrentRangeKept[k], s.CurrentKept[k] ? 1 : 0) << k;
        // The plain edition has its sixth current flag in the body of the dump, so it is known in
        // the short form too.
        EXPECT_TRUE(d->CurrentRange6Known);
        EXPECT_EQ(d->Ext1RangeKept, (std::array<int, 3>{1, 0, 1}));
        EXPECT_EQ(d->Ext2RangeKept, (std::array<int, 6>{0, 1, 1, 0, 1, 0}));
        EXPECT_EQ(d->VoltPeakOver, 3);
        EXPECT_EQ(d->CurrentPeakOver, 6);
        EXPECT_EQ(d->Ext1PeakOver, 2);
        EXPECT_EQ(d->Ext2PeakOver, 5);
        EXPECT_EQ(d->CrestFactorSetting, 1);
        EXPECT_EQ(d->MeasureMode, 2);
        EXPECT_EQ(d->VoltRange.Index, 4);
        EXPECT_EQ(d->CurrentRanges.ActiveInput, 2);
        EXPECT_EQ(d->CurrentRanges.Ext2Range, 3);
        EXPECT_EQ(d->SyncSource, 1);
        EXPECT_EQ(d->LineFilter, 0);
        EXPECT_EQ(d->FreqFilter, 1);
        EXPECT_EQ(d->AutoZero, 1);
        EXPECT_EQ(d->ThdMode, 1);
        EXPECT_EQ(d->HarmOrder, 37);
        EXPECT_EQ(d->HarmPllSource, 3);
        EXPECT_EQ(d->UpdateRate, 8);
        EXPECT_EQ(d->RateTimeout, 2);
        EXPECT_EQ(d->RateTimeoutSync, 4);
        EXPECT_EQ(d->AvgState, 0);
        EXPECT_EQ(d->AvgType, 1);
        EXPECT_EQ(d->AvgCount, 3);
        EXPECT_EQ(d->MaxHold, 0);
        EXPECT_EQ(d->ScalingElement, 2);
        EXPECT_EQ(d->ExtRatioElement, 3);
        // Classes 3 and 4 hold scaling and two sensor ratios for each of four entries, the last
        // being the sum. ExtRatio[e][0] belongs to Ext1 and ExtRatio[e][1] to Ext2.
        for (int e = 0; e < 4; ++e) {
            SCOPED_TRACE(e);
            ExpectScaling(d->Scaling[e], s.Scaling[e]);
            EXPECT_EQ(d->ExtRatio[e][0].Milli(), s.ExtRatio[e][0]);
            EXPECT_EQ(d->ExtRatio[e][1].Milli(), s.ExtRatio[e][1]);
        }
        EXPECT_EQ(d->DAFormat, 1);
        EXPECT_EQ(d->DAIntegTime.TotalSeconds(), 300 * 3600 + 59 * 60 + 7);
        for (int n = 0; n < 12; ++n) {
            EXPECT_EQ(d->DAChannelItem[n], s.DAChannelItem[n]) << n;
            EXPECT_EQ(d->DAChannelElement[n], s.DAChannelElement[n]) << n;
        }
        EXPECT_EQ(d->IntegMode, 1);
        EXPECT_EQ(d->IntegFunction, 1);
        EXPECT_EQ(d->IntegTime.TotalSeconds(), 928984);
        EXPECT_EQ(d->IntegElement, 3);
        std::optional<std::pair<std::string, std::string>> pictures =
            IntegDisplayPictureFiles(d->IntegElement);
        // Index 3 stands for the sum and has its own pair of pictures. Index 4, which shows all
        // elements, has none and gives an empty result.
        ASSERT_TRUE(pictures);
        EXPECT_EQ(pictures->first, "IntegDisplayElemSigma.bmp");
        EXPECT_EQ(pictures->second, "IntegDisplay1ElemSigma.bmp");
    }
}

TEST(SettingsDumpClass34, HighCurrentEditionKeepsItsSixthCurrentFlagAtTheEnd)
{
    sim::ModelInfo model = Model("QEL-4202-HC", 4, "V1.12", true);
    sim::SettingsState s = Distinctive(model);
    // The first flag is off on purpose: byte 72 is then patched to 1, so a reader that used the
    // plain edition's position would report 1 where 0 is expected.
    s.CurrentKept = {false, true, true, true, true, false};
    std::string dump = sim::DumpText(s, model, 1);
    sim::PatchDumpByte(dump, 72, 1); // the plain edition's first flag: not read here
    std::optional<SettingsDump34> d = DecodeSettingsDump34(dump, 1.12, true);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->CurrentRangeKept, (std::array<int, 6>{0, 1, 1, 1, 1, 0}));
    EXPECT_TRUE(d->CurrentRange6Known);
    // Byte 310 is the last one of the 933 character form, at characters 931 to 933. Changing it
    // alone flips the sixth flag, which ties that flag to this position.
    sim::PatchDumpByte(dump, 310, 1);
    EXPECT_EQ(DecodeSettingsDump34(dump, 1.12, true)->CurrentRangeKept[5], 1);

    // Older firmware sends the short form, which has no byte 310: range 6 is then unknown, not read past
    // the end of the text.
    sim::ModelInfo older = Model("QEL-4202-HC", 4, "V1.05", true);
    std::string shortDump = sim::DumpText(s, older, 1);
    // 930 characters are bytes 0 to 309, so byte 310 is the first one beyond the end.
    ASSERT_EQ(shortDump.size(), 930u);
    std::optional<SettingsDump34> shortForm = DecodeSettingsDump34(shortDump, 1.05, true);
    ASSERT_TRUE(shortForm);
    EXPECT_FALSE(shortForm->CurrentRange6Known);
    // The first five flags do not depend on byte 310 and are still read from the short form; only
    // the sixth is unknown.
    EXPECT_EQ(shortForm->CurrentRangeKept[0], 0);
    EXPECT_EQ(shortForm->CurrentRangeKept[4], 1);
}

TEST(SettingsDumpDisplayList, GroupInViewBecomesTheListRows)
{
    sim::ModelInfo model = Model("QEL-4203", 3, "V1.12");
    sim::SettingsState s = Distinctive(model);
    std::optional<DisplayListDump> d = DecodeDisplayListDump(sim::DumpText(s, model, 2), 1.12);
    ASSERT_TRUE(d);
    // The group number is kept as the instrument counts it, from 1, while the arrays count from 0:
    // group 2 takes its rows from DisplayItems[1] and DisplayElements[1].
    EXPECT_EQ(d->DisplayListGroup, 2);
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(d->DisplayListElements[g], s.DisplayElements[g]) << g;
    // Group 1 rows 2 and 3 hold 2 and 6: not above 43, so no patch.
    EXPECT_EQ(d->DisplayListCodes[0], s.DisplayItems[0]);
    ASSERT_TRUE(d->ListRows);
    struct Row {
        int Code;
        const char* Name;
        const char* Element;
        // The element number less one. The list code adds a thousand for each step of it, so P
        // (16) on element 2 is 1016 and VA (19) on the sum is 3019. Element 5 has no text and adds
        // nothing, which is why THDI stays 28.
        int ListItemElement;
        int ListItemCode;
    };
    // Group 2: items 43, 8, 4, 11, 0, 1, 5, 44, 19, 20 with elements 1, 2, 3, 4, 5 twice.
    const Row rows[10] = {
        {41, "EFFi", "1", 0, 41},     {16, "P", "2", 1, 1016}, {8, "I", "3", 2, 2008},
        {19, "VA", "SIGMA", 3, 3019}, {0, "V", "", 4, 0},      {0, "V", "1", 0, 0},
        {0, "V", "2", 1, 1000},       {0, "V", "3", 2, 2000},  {27, "THDV", "SIGMA", 3, 3027},
        {28, "THDI", "", 4, 28}};
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        const DumpListRow& row = (*d->ListRows)[r];
        EXPECT_EQ(row.ItemCode, rows[r].Code);
        EXPECT_EQ(row.Name, rows[r].Name);
        EXPECT_EQ(row.ElementText, rows[r].Element);
        EXPECT_EQ(row.ListItemElement, rows[r].ListItemElement);
        EXPECT_EQ(row.ListItemCode, rows[r].ListItemCode);
    }
}

TEST(SettingsDumpDisplayList, FirmwarePatchAndGroupOutOfRange)
{
    sim::ModelInfo model = Model("QEL-4203", 3, "V1.12");
    sim::SettingsState s = sim::DefaultSettingsState(model);
    // Values of 50 and 44 in the first rows of group 1 and one in group 2 show how narrow the
    // replacement is. Only rows 2 and 3 of group 1 change, and only above 43: row 2 becomes item 4
    // and row 3 item 8. 44 is the lowest value that is replaced.
    s.DisplayItems[0][0] = 50;
    s.DisplayItems[0][1] = 50;
    s.DisplayItems[0][2] = 44;
    s.DisplayItems[1][1] = 50;
    s.DisplayGroup = 1;
    std::string dump = sim::DumpText(s, model, 2);
    std::optional<DisplayListDump> d = DecodeDisplayListDump(dump, 1.12);
    ASSERT_TRUE(d && d->ListRows);
    EXPECT_EQ(d->DisplayListCodes[0][0], 50); // row 1 is not patched
    EXPECT_EQ(d->DisplayListCodes[0][1], 4);
    EXPECT_EQ(d->DisplayListCodes[0][2], 8);
    EXPECT_EQ(d->DisplayListCodes[1][1], 50); // nor is group 2
    // Row 1 keeps 50, which has no mapping in class 3 and falls to code 0, V. The replaced rows go
    // through the ordinary mapping afterwards: item 4 gives code 8, I, and item 8 gives P.
    EXPECT_EQ((*d->ListRows)[0].Name, "V");
    EXPECT_EQ((*d->ListRows)[1].Name, "I");
    EXPECT_EQ((*d->ListRows)[1].ItemCode, 8);
    EXPECT_EQ((*d->ListRows)[2].Name, "P");

    // There are groups 1 to 4. Any other number still decodes and is reported as it was read, but
    // gives no list rows, so callers have to test ListRows apart from the dump itself.
    for (int group : {0, 5, 255}) {
        std::string odd = dump;
        sim::PatchDumpByte(odd, 208, group);
        std::optional<DisplayListDump> decoded = DecodeDisplayListDump(odd, 1.12);
        ASSERT_TRUE(decoded) << group;
        EXPECT_EQ(decoded->DisplayListGroup, group);
        EXPECT_FALSE(decoded->ListRows) << group;
    }
}

TEST(SettingsDumpFaults, WrongLengthOrBrokenFieldIsRejected)
{
    sim::ModelInfo one = Model("QEL-4102", 1, "V1.05");
    std::string good = sim::DumpText(sim::DefaultSettingsState(one), one);
    ASSERT_TRUE(DecodeSettingsDump1(good));
    // One character too few or too many is enough to reject. The length is compared exactly, so a
    // cut or padded reply is never decoded in part.
    EXPECT_FALSE(DecodeSettingsDump1(sim::ResizedDump(good, 596)));
    EXPECT_FALSE(DecodeSettingsDump1(sim::ResizedDump(good, 598)));
    EXPECT_FALSE(DecodeSettingsDump1(""));
    // Resizing leaves the original characters as they were, so the rejection of the 598 character
    // text above is due to its length and not to a damaged field.
    EXPECT_EQ(sim::ResizedDump(good, 598).substr(0, 597), good);

    std::string broken = good;
    // A blank inside the three characters makes the field invalid; it is not skipped or taken as a
    // zero.
    sim::PatchDumpField(broken, 62, "0 1"); // integrator hours, read
    EXPECT_FALSE(DecodeSettingsDump1(broken));
    std::string unused = good;
    sim::PatchDumpField(unused, 100, "abc"); // bytes 82-179 are not read
    EXPECT_TRUE(DecodeSettingsDump1(unused));

    // A dump of the newer firmware's length is wrong under older firmware, and the other way round.
    sim::ModelInfo three = Model("QEL-4203", 3, "V1.12");
    std::string first = sim::DumpText(sim::DefaultSettingsState(three), three, 1);
    EXPECT_TRUE(DecodeSettingsDump34(first, 1.12, false));
    // The text is unchanged, only the firmware differs: version 1.11 expects 930 characters and
    // gets 933.
    EXPECT_FALSE(DecodeSettingsDump34(first, 1.11, false));
    EXPECT_FALSE(DecodeSettingsDump34(sim::ResizedDump(first, 930), 1.12, false));
    EXPECT_FALSE(DecodeDisplayListDump(sim::ResizedDump(first, 632), 1.12));

    sim::ModelInfo two = Model("QEL-4201", 2);
    EXPECT_FALSE(DecodeSettingsDump2(
        sim::ResizedDump(sim::DumpText(sim::DefaultSettingsState(two), two), 1187), "QEL-4201"));
}

TEST(SettingsDumpBytes, ValueKindsDecodeAsTheInstrumentWritesThem)
{
    sim::ModelInfo model = Model("QEL-4102", 1, "V1.05");
    std::string dump = sim::DumpText(sim::DefaultSettingsState(model), model);
    // Writes the values to consecutive bytes starting at first, so a ratio or a time reads as one
    // group. Byte numbers count from 0 here, unlike the character positions of the layout tests.
    auto patch = [&](int first, std::initializer_list<int> values) {
        int n = first;
        for (int v : values)
            sim::PatchDumpByte(dump, n++, v);
    };
    // The first two bytes are the whole part and the last two the thousandths, high byte first: 0
    // * 256 + 1 = 1 and 1 * 256 + 244 = 500, which is 1500 thousandths.
    patch(47, {0, 1, 1, 244}); // PT ratio 1.5
    patch(52, {0, 0, 0, 1});   // CT ratio 0.001
    patch(62, {0, 1, 30, 15}); // 1 h 30 min 15 s
    patch(70, {0});            // voltage range Auto
    patch(71, {7});            // current range index 6
    patch(46, {2});            // PT state 2 is off
    patch(51, {1});
    // A skip flag and the PT state count as set only when the byte is exactly 1; a 2 is off, not
    // merely nonzero and so on.
    patch(181, {2}); // a skip flag of 2 is not kept
    patch(182, {1});
    patch(44, {0}); // averaging byte 0: no item
    std::optional<SettingsDump1> d = DecodeSettingsDump1(dump);
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->PtCtRatio[0].Value(), 1.5);
    EXPECT_EQ(d->PtCtRatio[0].Milli(), 1500);
    EXPECT_DOUBLE_EQ(d->PtCtRatio[1].Value(), 0.001);
    EXPECT_EQ(d->PtCtRatio[1].Milli(), 1);
    EXPECT_EQ(d->IntegTime.Hours, 1);
    EXPECT_EQ(d->IntegTime.Minutes, 30);
    EXPECT_EQ(d->IntegTime.Seconds, 15);
    // 3600 + 1800 + 15 = 5415 seconds.
    EXPECT_EQ(d->IntegTime.TotalSeconds(), 5415);
    EXPECT_TRUE(d->VoltRange.Auto);
    EXPECT_FALSE(d->CurrentRange.Auto);
    EXPECT_EQ(d->CurrentRange.Index, 6);
    EXPECT_EQ(d->PtCtState[0], 0);
    EXPECT_EQ(d->PtCtState[1], 1);
    EXPECT_EQ(d->VoltRangeKept[0], 0);
    EXPECT_EQ(d->VoltRangeKept[1], 1);
    // Averaging is read as the byte less one with no clamping, so 0 gives -1. RadioItemIndex then
    // fits the number to the chooser: anything negative means no item, and a number past the end
    // picks the last one, 9 of 7 giving 6.
    EXPECT_EQ(d->AvgCount, -1);
    EXPECT_EQ(RadioItemIndex(d->AvgCount, 7), -1);
    EXPECT_EQ(RadioItemIndex(9, 7), 6);
    EXPECT_EQ(RadioItemIndex(-5, 7), -1);
    EXPECT_EQ(DumpByte(dump, 47), 0);
    EXPECT_EQ(DumpByte(dump, 50), 244);
    // A class 1 dump has bytes 0 to 198. A number on either side of that gives an empty result
    // instead of a read outside the text.
    EXPECT_FALSE(DumpByte(dump, 199));
    EXPECT_FALSE(DumpByte(dump, -1));
}

TEST(SettingsDumpBytes, MaximumHoldAndCrestFactorFollowTheirClassRules)
{
    struct Case {
        int Byte;
        int ClassOne;
        int ClassTwo;
    };
    // Class 1: byte 1 is On (0), anything else Off (1). Classes 2-4: 1 gives 0, any other byte + 1.
    const Case maxHold[] = {{0, 1, 1}, {1, 0, 0}, {2, 1, 3}};
    sim::ModelInfo one = Model("QEL-4102", 1, "V1.05");
    sim::ModelInfo two = Model("QEL-4201", 2);
    std::string dump1 = sim::DumpText(sim::DefaultSettingsState(one), one);
    std::string dump2 = sim::DumpText(sim::DefaultSettingsState(two), two);
    for (const Case& c : maxHold) {
        // Each class keeps the setting in its own byte: 81 and 152 for maximum hold, 42 and 43 for
        // the crest factor below. The same dumps are patched again on each pass, and the length
        // never changes, so they stay decodable.
        sim::PatchDumpByte(dump1, 81, c.Byte);
        sim::PatchDumpByte(dump2, 152, c.Byte);
        EXPECT_EQ(DecodeSettingsDump1(dump1)->MaxHold, c.ClassOne) << c.Byte;
        EXPECT_EQ(DecodeSettingsDump2(dump2, "QEL-4201")->MaxHold, c.ClassTwo) << c.Byte;
    }
    // The crest factor slot follows what the chooser can show: class 1 has CF3 and CF6, the others CF6A too.
    const Case crest[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 1}, {3, 1, 2}, {9, 1, 2}};
    for (const Case& c : crest) {
        sim::PatchDumpByte(dump1, 42, c.Byte);
        sim::PatchDumpByte(dump2, 43, c.Byte);
        EXPECT_EQ(DecodeSettingsDump1(dump1)->CrestFactorSetting, c.ClassOne) << c.Byte;
        EXPECT_EQ(DecodeSettingsDump2(dump2, "QEL-4201")->CrestFactorSetting, c.ClassTwo) << c.Byte;
    }
}

TEST(SettingsDumpBytes, ActiveCurrentInputDecidesAutoAndFixedSetsAllThree)
{
    // The three range bytes belong to the shunt, Ext1 and Ext2 in that order. Only the byte of the
    // active input decides Auto: {3, 0, 2} is Auto when Ext1 is active because its byte is 0, but
    // fixed when the shunt is, whose byte is 3.
    struct Case {
        int InputByte;
        int Bytes[3];
        bool Auto;
        int Ranges[3];
    };
    const Case cases[] = {
        {2, {3, 0, 2}, true, {2, 0, 1}},  // Ext1 active and Auto
        {1, {3, 0, 2}, false, {2, 0, 1}}, // shunt fixed: every byte less one, a 0 stays 0
        {2, {0, 2, 0}, false, {0, 1, 0}}, {3, {1, 1, 5}, false, {0, 0, 4}},
        {0, {1, 1, 0}, true, {0, 0, 0}}, // no input item falls to Ext2
    };
    sim::ModelInfo model = Model("QEL-4203", 3, "V1.12");
    std::string dump = sim::DumpText(sim::DefaultSettingsState(model), model, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.InputByte);
        sim::PatchDumpByte(dump, 151, c.InputByte);
        for (int k = 0; k < 3; ++k)
            sim::PatchDumpByte(dump, 55 + k, c.Bytes[k]);
        std::optional<SettingsDump34> d = DecodeSettingsDump34(dump, 1.12, false);
        ASSERT_TRUE(d);
        // The input byte counts from 1, so 0 gives -1, no item. The range logic still needs an
        // input then and uses the Ext2 byte.
        EXPECT_EQ(d->CurrentInput, c.InputByte - 1);
        EXPECT_EQ(d->CurrentRanges.Auto, c.Auto);
        EXPECT_EQ(d->CurrentRanges.CurrentRange, c.Ranges[0]);
        EXPECT_EQ(d->CurrentRanges.Ext1Range, c.Ranges[1]);
        EXPECT_EQ(d->CurrentRanges.Ext2Range, c.Ranges[2]);
    }
}

// Codes depend on the class, and so does an item with no mapping. Class 1 item 23 and class 2 item
// 43 keep their number and get an empty name, while class 3 item 44 becomes code 0 and is shown as
// V.
TEST(SettingsDumpListItems, InstrumentNumbersMapToCodesAndNames)
{
    struct Case {
        int ModelClass;
        int Item;
        int Code;
        const char* Name;
    };
    const Case cases[] = {
        {1, 21, 17, "THDV"}, {1, 5, 5, "I-pk"},   {1, 22, 18, "THDI"}, {1, 2, 1, "V+pk"},
        {1, 23, 23, ""},     {2, 6, 9, "I+pk"},   {2, 43, 43, ""},     {2, 4, 8, "I"},
        {2, 21, 27, "THDV"}, {2, 41, 29, "MCR"},  {2, 5, 5, ""},       {2, 1, 1, "V+pk"},
        {2, 18, 26, "IHz"},  {3, 43, 41, "EFFi"}, {3, 44, 0, "V"},     {4, 1, 0, "V"},
        {4, 42, 30, "MATH"}, {4, 7, 10, "I-pk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ModelClass) + "/" + std::to_string(c.Item));
        int code = MapListItemCode(c.ModelClass, c.Item);
        EXPECT_EQ(code, c.Code);
        EXPECT_EQ(ListItemName(c.ModelClass, code), c.Name);
    }
    // The last argument asks for the DC names, and it matters for codes 0 and 3 of class 1: Vdc
    // and Idc instead of the rms forms.
    EXPECT_EQ(ListItemName(1, 0, true), "Vdc");
    EXPECT_EQ(ListItemName(1, 3, true), "Idc");
    EXPECT_EQ(ListItemName(1, 0, false), "Vrms");
    // An element outside the known ones has no text and counts as part 0, so it adds nothing to a
    // list code.
    EXPECT_EQ(ListElementText(7), "");
    EXPECT_EQ(ListElementPart(7), 0);
    EXPECT_FALSE(IntegDisplayPictureFiles(4));
    EXPECT_FALSE(IntegDisplayPictureFiles(-1));
}

TEST(SettingsDumpListItems, ClassOneRowNamesFollowTheRecalledMode)
{
    sim::ModelInfo model = Model("QEL-4102", 1, "V1.05");
    sim::SettingsState s = sim::DefaultSettingsState(model);
    // Rows 1 and 3 hold items 0 and 4, the voltage and current whose names depend on the mode.
    s.DisplayItems[0] = {0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    for (int mode : {0, 1, 2}) {
        s.MeasureMode = mode;
        std::optional<SettingsDump1> d = DecodeSettingsDump1(sim::DumpText(s, model));
        ASSERT_TRUE(d);
        // The names follow the mode byte in the same dump: DC, mode 0, gives Vdc and Idc, and both
        // other modes give the rms names. The reader therefore needs the mode before it can name
        // the rows.
        EXPECT_EQ(d->ListRows[0].Name, mode == 0 ? "Vdc" : "Vrms") << mode;
        EXPECT_EQ(d->ListRows[2].Name, mode == 0 ? "Idc" : "Irms") << mode;
    }
}

namespace {

// A dump of zeros with fields set at their character positions (counted from 1), as the byte maps give
// them, so the reader is checked against the layout rather than against the simulator.
std::string Zeros(std::size_t length) { return std::string(length, '0'); }

// Overwrites one three-digit field in place, so the dump keeps its length. Byte n starts at
// character 3 * n + 1, for example byte 40 at 121. The buffer has room for three digits and the
// ending null, so values have to lie between 0 and 999.
void SetAt(std::string& dump, int firstCharacter, int value)
{
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", value);
    dump.replace(static_cast<std::size_t>(firstCharacter - 1), 3, digits);
}

} // namespace

// An all-zero dump is valid text for each class, so each check below depends on the few fields
// set. Chooser bytes count from 1 and are read less one: the 3 in byte 40 gives SyncSource 2.
TEST(SettingsDumpLayout, ReaderTakesEachFieldFromItsCharacters)
{
    std::string one = Zeros(597);
    SetAt(one, 121, 3);  // byte 40 synchronisation "Off"
    SetAt(one, 124, 2);  // byte 41 filter "Off"
    SetAt(one, 133, 7);  // byte 44 averaging "64"
    SetAt(one, 181, 2);  // byte 60 integrator Standard
    SetAt(one, 211, 6);  // byte 70 voltage range index 5
    SetAt(one, 217, 3);  // byte 72 AC+DC
    SetAt(one, 220, 21); // byte 73 row 1
    SetAt(one, 241, 22); // byte 80 row 8
    SetAt(one, 244, 1);  // byte 81 maximum hold on
    SetAt(one, 541, 1);  // byte 180 range skipping
    SetAt(one, 595, 1);  // byte 198 current range 12 kept
    std::optional<SettingsDump1> d1 = DecodeSettingsDump1(one);
    ASSERT_TRUE(d1);
    EXPECT_EQ(d1->SyncSource, 2);
    EXPECT_EQ(d1->Filter, 1);
    EXPECT_EQ(d1->AvgCount, 6);
    EXPECT_EQ(d1->IntegMode, 1);
    EXPECT_EQ(d1->VoltRange.Index, 5);
    // Byte 71 was left at zero, which means Auto, while byte 70 next to it gives a fixed index.
    EXPECT_TRUE(d1->CurrentRange.Auto);
    EXPECT_EQ(d1->MeasureMode, 2);
    EXPECT_EQ(d1->ListRows[0].ItemCode, 17);
    EXPECT_EQ(d1->ListRows[7].ItemCode, 18);
    EXPECT_EQ(d1->MaxHold, 0);
    EXPECT_EQ(d1->RangeSkipping, 1);
    EXPECT_EQ(d1->CurrentRangeKept[11], 1);
    // The neighbour of the flag just checked stays 0, so a read that is off by one byte fails on
    // one of the two.
    EXPECT_EQ(d1->CurrentRangeKept[10], 0);

    std::string two = Zeros(1188);
    SetAt(two, 139, 40); // byte 46 harmonics order
    SetAt(two, 325, 2);  // byte 108 Ext1
    SetAt(two, 166, 3);  // byte 55 Ext1 range index 2
    SetAt(two, 376, 5);  // byte 125 D/A channel 1
    SetAt(two, 385, 18); // byte 128 D/A channel 4 "Off"
    SetAt(two, 424, 2);  // byte 141 integrator Standard
    SetAt(two, 454, 4);  // byte 151 V-MEAN
    SetAt(two, 466, 4);  // byte 155 row 1
    SetAt(two, 493, 21); // byte 164 row 10
    std::optional<SettingsDump2> d2 = DecodeSettingsDump2(two, "QEL-4201");
    ASSERT_TRUE(d2 && d2->ExtInputs);
    EXPECT_EQ(d2->HarmOrder, 40);
    EXPECT_EQ(d2->CurrentInput, 1);
    EXPECT_FALSE(d2->CurrentRanges.Auto);
    EXPECT_EQ(d2->CurrentRanges.Ext1Range, 2);
    EXPECT_EQ(d2->ExtInputs->DAChannel[0], 4);
    // D/A items are stored plus one, so 18 is index 17. The list rows are not: byte 155 holds item
    // 4 directly, which class 2 maps to I.
    EXPECT_EQ(d2->ExtInputs->DAChannel[3], 17);
    EXPECT_EQ(d2->IntegMode, 1);
    EXPECT_EQ(d2->MeasureMode, 3);
    EXPECT_EQ(d2->ListRows[0].Name, "I");
    EXPECT_EQ(d2->ListRows[9].Name, "THDV");

    std::string three = Zeros(933);
    SetAt(three, 271, 1); // byte 90 scaling element "All"
    SetAt(three, 442, 0); // bytes 147-150 SF ratio of element 3: 2.25
    SetAt(three, 445, 2);
    SetAt(three, 448, 0);
    SetAt(three, 451, 250);
    SetAt(three, 454, 3); // byte 151 Ext2
    SetAt(three, 553, 7); // byte 184, low byte of the Ext2 ratio thousandths of element 3
    SetAt(three, 613, 4); // byte 204 D/A channel 1 element Sigma
    SetAt(three, 646, 2); // byte 215 D/A channel 12 element 2
    SetAt(three, 706, 5); // byte 235 integration display "All"
    SetAt(three, 715, 1); // byte 238 maximum hold on
    SetAt(three, 913, 6); // byte 304 PLL source I3
    SetAt(three, 931, 1); // byte 310
    // Decoded as the high current edition so that byte 310 is read as the sixth current flag.
    std::optional<SettingsDump34> d3 = DecodeSettingsDump34(three, 1.12, true);
    ASSERT_TRUE(d3);
    EXPECT_EQ(d3->ScalingElement, 0);
    // 0 * 256 + 2 whole and 0 * 256 + 250 thousandths give 2250. The CT ratio checked below stays
    // zero, so the four bytes are not shared with its neighbour.
    EXPECT_EQ(d3->Scaling[3].SfRatio.Milli(), 2250);
    EXPECT_DOUBLE_EQ(d3->Scaling[3].SfRatio.Value(), 2.25);
    EXPECT_EQ(d3->Scaling[3].CtRatio.Milli(), 0);
    EXPECT_EQ(d3->CurrentInput, 2);
    EXPECT_EQ(d3->ExtRatio[3][1].Milli(), 7);
    EXPECT_EQ(d3->DAChannelElement[0], 3);
    EXPECT_EQ(d3->DAChannelElement[11], 1);
    EXPECT_EQ(d3->IntegElement, 4);
    EXPECT_FALSE(IntegDisplayPictureFiles(d3->IntegElement));
    EXPECT_EQ(d3->MaxHold, 0);
    EXPECT_EQ(d3->HarmPllSource, 5);
    EXPECT_EQ(d3->CurrentRangeKept[5], 1);

    std::string list = Zeros(633);
    SetAt(list, 625, 4); // byte 208 group 4
    // Item numbers take ten bytes for each group, so group 4 starts at byte 30. The elements
    // follow in the same order from byte 40, which puts the first one of group 4 at 40 + 30 = 70.
    SetAt(list, 91, 8);  // byte 30: group 4, row 1
    SetAt(list, 211, 4); // byte 70: its element, the sum
    std::optional<DisplayListDump> dl = DecodeDisplayListDump(list, 1.12);
    ASSERT_TRUE(dl && dl->ListRows);
    EXPECT_EQ((*dl->ListRows)[0].Name, "P");
    EXPECT_EQ((*dl->ListRows)[0].ElementText, "SIGMA");
    // Item 8 is P with code 16, and element 4, the sum, adds 3000.
    EXPECT_EQ((*dl->ListRows)[0].ListItemCode, 3016);
    EXPECT_EQ((*dl->ListRows)[0].ListItemElement, 3);
}

// Checks the simulator on its own, against literal text. A round trip alone would still pass if
// the simulator and the reader shared the same wrong position.
TEST(SettingsDumpLayout, SimulatorWritesEachFieldAtItsCharacters)
{
    // Cuts out count characters from a position counted from 1, as in SetAt.
    auto at = [](const std::string& dump, int firstCharacter, int count) {
        return dump.substr(static_cast<std::size_t>(firstCharacter - 1), static_cast<std::size_t>(count));
    };
    sim::ModelInfo one = Model("QEL-4102", 1, "V1.05");
    sim::SettingsState s1 = sim::DefaultSettingsState(one);
    s1.IntegTime = {258, 3, 4};
    s1.MeasureMode = 0;
    s1.CurrentKept[11] = false;
    std::string d1 = sim::DumpText(s1, one);
    // Bytes 62 to 65: 258 hours as 1 and 2, then 3 minutes and 4 seconds.
    EXPECT_EQ(at(d1, 187, 12), "001002003004");
    EXPECT_EQ(at(d1, 217, 3), "001");
    // Bytes 197 and 198, the last two current flags: range 11 is still kept and range 12, just
    // switched off, is not.
    EXPECT_EQ(at(d1, 592, 6), "001000");

    sim::ModelInfo two = Model("QEL-4201", 2);
    sim::SettingsState s2 = sim::DefaultSettingsState(two);
    s2.CurrentInput = 2;
    s2.ExtRatio[0][1] = 1500;
    std::string d2 = sim::DumpText(s2, two);
    EXPECT_EQ(at(d2, 325, 3), "003");
    // Bytes 113 to 116 hold the Ext2 ratio of 1.5: whole part 0 and 1, thousandths 1 and 244.
    EXPECT_EQ(at(d2, 340, 12), "000001001244");

    sim::ModelInfo hc = Model("QEL-4203-HC", 3, "V1.12", true);
    sim::SettingsState s3 = sim::DefaultSettingsState(hc);
    s3.HarmPllSource = 5;
    s3.CurrentKept[5] = false;
    s3.DisplayGroup = 3;
    std::string d3 = sim::DumpText(s3, hc, 1);
    EXPECT_EQ(at(d3, 913, 3), "006");
    // In the high current edition the sixth flag closes the dump, and it was switched off above.
    EXPECT_EQ(at(d3, 931, 3), "000");
    EXPECT_EQ(at(d3, 220, 3), "001");
    EXPECT_EQ(at(sim::DumpText(s3, hc, 2), 625, 3), "003");
}
