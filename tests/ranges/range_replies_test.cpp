// The instrument's range replies read back into echo forms, the kept-range list and
// peak-over jump confirmations, and the readout labels of a confirmed range.
#include "ranges/RangeReplies.h"

#include <gtest/gtest.h>

TEST(RangeReplies, MantissaAndExponentBecomeTheEchoForm)
{
    struct Case {
        const char* Reply;
        RangeInput Input;
        const char* Text;
        double Value;
        bool Negative;
    };
    const Case cases[] = {
        {"15.0E+00", RangeInput::Voltage, "15.0V", 15, false},
        {"500.0E-03", RangeInput::Current, "500.0mA", 500, true},
        {"1.000E+00", RangeInput::Current, "1.000A", 1, false},
        {"2.50E+00", RangeInput::Ext1, "2.50V", 2.5, false},
        {"500.0E-03", RangeInput::Ext1, "500.0V", 500, true}, // Ext1 is always volts
        {"25.0E-03", RangeInput::Ext2, "25.0mV", 25, true},
        {"0.50E+00", RangeInput::Ext2, "0.50V", 0.5, false},
        {"1E2E+00", RangeInput::Voltage, "1E2", 0, false},    // the last "E" ends the mantissa
        {"-15.0E+00", RangeInput::Current, "-15.0", 0, true}, // a signed mantissa matches nothing
        {"15.0", RangeInput::Voltage, "", 0, false},          // no exponent, no mantissa
        {"EXTERNAL1,2.50E+00", RangeInput::Ext1, "EXTERNAL1,2.50", 0, false},
        {"", RangeInput::Voltage, "", 0, false},
    };
    for (const Case& c : cases) {
        RangeReplyText text = ParseRangeReply(c.Reply, c.Input);
        EXPECT_EQ(text.Text, c.Text) << c.Reply;
        EXPECT_DOUBLE_EQ(text.Value, c.Value) << c.Reply;
        EXPECT_EQ(text.Negative, c.Negative) << c.Reply;
    }
}

TEST(RangeReplies, AKeptListIsConfirmedByTheSameRangesOnly)
{
    struct Case {
        const char* Sent;
        RangeInput Input;
        const char* Reply;
        bool Confirms;
    };
    const Case cases[] = {
        {"60.0V,150.0V,600.0V", RangeInput::Voltage, "60.0E+00,150.0E+00,600.0E+00", true},
        {"5.0mA,200.0mA,20.000A", RangeInput::Current, "5.0E-03,200.0E-03,20.000E+00", true},
        {"5.0mA,200.0mA,20.000A", RangeInput::Current, "200.0E-03,5.0E-03,20.000E+00", true}, // as a set
        // As many ranges, but others: not confirmed.
        {"60.0V,150.0V,600.0V", RangeInput::Voltage, "15.0E+00,30.0E+00,600.0E+00", false},
        // The ranges sent and more: not confirmed.
        {"60.0V,150.0V,600.0V", RangeInput::Voltage, "60.0E+00,150.0E+00,600.0E+00,300.0E+00", false},
        {"60.0V,150.0V,600.0V", RangeInput::Voltage, "60.0E+00,150.0E+00", false},
        // A value that is not a number ends the reading.
        {"60.0V,150.0V,600.0V", RangeInput::Voltage, "60.0E+00,X,150.0E+00,600.0E+00", false},
        {"0.50V,1.00V", RangeInput::Ext2, "0.50E+00,1.00E+00", true},
        {"500.0mV,1.000V", RangeInput::Ext2, "500.0E-03,1.000E+00", true},
        {"500.0mV,1.000V", RangeInput::Ext2, "0.50E+00,1.00E+00", false},
        {"ALL", RangeInput::Voltage, " all\r", true},
        {"ALL", RangeInput::Voltage, "15.0E+00,30.0E+00,60.0E+00,150.0E+00,300.0E+00,600.0E+00", false},
        {"60.0V", RangeInput::Voltage, "ALL", false},
        {"60.0V", RangeInput::Voltage, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeptListConfirmed(c.Reply, c.Sent, c.Input), c.Confirms) << c.Sent << " <- " << c.Reply;
    EXPECT_EQ(KeptListValue({"5.0mA", "200.0mA", "20.000A"}, false), "5.0mA,200.0mA,20.000A");
    EXPECT_EQ(KeptListValue({"15.0V"}, true), "ALL");
}

TEST(RangeReplies, APeakOverJumpRangeIsConfirmedByItsRangeOrOff)
{
    EXPECT_TRUE(PeakOverConfirmed("off", "OFF", RangeInput::Voltage));
    EXPECT_TRUE(PeakOverConfirmed(" OFF\n", "OFF", RangeInput::Current));
    EXPECT_FALSE(PeakOverConfirmed("OFF", "500.0mA", RangeInput::Current));
    EXPECT_TRUE(PeakOverConfirmed("500.0E-03", "500.0mA", RangeInput::Current));
    EXPECT_FALSE(PeakOverConfirmed("500.0E+00", "500.0mA", RangeInput::Current));
    EXPECT_FALSE(PeakOverConfirmed("250.0E-03", "OFF", RangeInput::Current));
    EXPECT_TRUE(PeakOverConfirmed("2.50E+00", "2.50V", RangeInput::Ext1));
    EXPECT_FALSE(PeakOverConfirmed("", "2.50V", RangeInput::Ext1));
}

TEST(RangeReplies, ReadoutLabelsOfAConfirmedRange)
{
    struct Case {
        int ModelClass;
        bool CF6;
        bool HighCurrent;
        RangeInput Input;
        int Index;
        const char* Reply;
        const char* Number;
        const char* Unit; // nullptr: not touched
        bool ReportToo;
    };
    const Case cases[] = {
        {1, false, false, RangeInput::Voltage, 0, "15.0E+00", "15", nullptr, true},
        {2, true, false, RangeInput::Voltage, 0, "7.5E+00", "7.5", nullptr, true},
        {3, false, false, RangeInput::Voltage, 6, "1000.0E+00", "1000", nullptr, true},
        {1, false, false, RangeInput::Current, 0, "5.0E-03", "5", "mA", true},
        {2, true, false, RangeInput::Current, 0, "2.5E-03", "2.5", "mA", true},
        {2, false, false, RangeInput::Current, 6, "500.0E-03", "0.5", "A", true},
        {2, true, false, RangeInput::Current, 7, "500.0E-03", "0.5", "A", true},
        {2, false, false, RangeInput::Current, 11, "20.000E+00", "20", "A", true},
        {3, false, false, RangeInput::Current, 0, "500.0E-03", "0.5", "A", true},
        {3, true, false, RangeInput::Current, 1, "500.0E-03", "0.5", "A", true},
        {4, true, true, RangeInput::Current, 0, "500.0E-03", "0.5", "A", true},
        {3, true, false, RangeInput::Current, 0, "250.0E-03", "0.25", "A", false},
        {3, true, true, RangeInput::Current, 5, "30.00E+00", "30", "A", true},
        {2, false, false, RangeInput::Ext1, 0, "2.50E+00", "2.5", "V", true},
        {2, false, false, RangeInput::Ext1, 1, "5.00E+00", "5", "V", true},
        {2, true, false, RangeInput::Ext1, 0, "1.25E+00", "1.25", "V", true},
        {2, true, false, RangeInput::Ext2, 4, "500.0E-03", "500", "mV", true},
        {2, true, false, RangeInput::Ext2, 4, "0.50E+00", "0.5", "V", true},
        {2, false, false, RangeInput::Ext2, 5, "2.00E+00", "2", "V", true},
        // A mantissa past the integer range is written whole, not converted (a fuzzer's finding).
        {3, false, false, RangeInput::Voltage, 2, "18446744073709551616.0E+00", "18446744073709551616",
         nullptr, true},
    };
    for (const Case& c : cases) {
        RangeTableChoice choice;
        choice.ModelClass = c.ModelClass;
        choice.CF6 = c.CF6;
        choice.HighCurrent = c.HighCurrent;
        ConfirmedRangeLabels labels =
            LabelsOfConfirmedRange(c.Input, choice, c.Index, ParseRangeReply(c.Reply, c.Input));
        EXPECT_EQ(labels.Number, c.Number) << c.Reply;
        if (c.Unit == nullptr)
            EXPECT_FALSE(labels.Unit) << c.Reply;
        else
            EXPECT_EQ(labels.Unit.value_or("-"), c.Unit) << c.Reply;
        EXPECT_EQ(labels.ReportToo, c.ReportToo) << c.Reply;
    }
}
