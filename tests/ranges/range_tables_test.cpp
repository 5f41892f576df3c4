// The range tables over model class, crest factor, edition and firmware: the caption,
// echo and full-scale forms of a range, and the waveform scale factor it gives.
#include "ranges/RangeTables.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct TableCase {
    int ModelClass;
    bool CF6;
    bool HighCurrent;
    double Firmware;
    RangeInput Input;
    int Index;
    const char* Caption;
    const char* Echo;
    double FullScale;
    double ScaleFactor;
};

RangeTableChoice ChoiceOf(const TableCase& c)
{
    RangeTableChoice choice;
    choice.ModelClass = c.ModelClass;
    choice.CF6 = c.CF6;
    choice.HighCurrent = c.HighCurrent;
    choice.OldExt2Form = UsesOldExt2Form(c.ModelClass, c.Firmware);
    return choice;
}

} // namespace

TEST(RangeTables, FormsOfEveryRangeByClassCrestFactorEditionAndFirmware)
{
    using R = RangeInput;
    const TableCase cases[] = {
        // Voltage: class 1 samples carry the 1.414 factor; index 6 exists on classes 3-4 only.
        {1, false, false, 1.05, R::Voltage, 0, "15V", "15.0V", 15, 15 * 3.0 / 32768 * 1.414},
        {2, false, false, 1.08, R::Voltage, 0, "15V", "15.0V", 15, 15 * 3.0 / 32768},
        {1, true, false, 1.05, R::Voltage, 3, "75V", "75.0V", 150, 150 * 3.0 / 32768 * 1.414},
        {2, false, false, 1.08, R::Voltage, 5, "600V", "600.0V", 600, 600 * 3.0 / 32768},
        {2, false, false, 1.08, R::Voltage, 6, "", "", 0, 0},
        {3, false, false, 1.12, R::Voltage, 6, "1000V", "1000.0V", 1000, 1000 * 3.0 / 32768},
        {4, true, false, 1.12, R::Voltage, 6, "500V", "500.0V", 1000, 1000 * 3.0 / 32768},
        {3, false, false, 1.12, R::Voltage, 7, "", "", 0, 0},
        // Internal current, classes 1-2.
        {1, false, false, 1.05, R::Current, 0, "5mA", "5.0mA", 5, 5 * 3.0 / 32768 * 1.414},
        {2, false, false, 1.08, R::Current, 6, "0.5A", "500.0mA", 500, 500 * 3.0 / 32768},
        {2, false, false, 1.08, R::Current, 7, "1A", "1.000A", 1000, 1000 * 3.0 / 32768},
        {2, true, false, 1.08, R::Current, 7, "0.5A", "500.0mA", 1000, 1000 * 3.0 / 32768},
        {2, true, false, 1.08, R::Current, 11, "10A", "10.0000A", 20000, 20000 * 3.0 / 32768},
        {1, false, false, 1.05, R::Current, 12, "", "", 0, 0},
        // Internal current, classes 3-4: the high-current edition starts one entry later.
        {3, false, false, 1.12, R::Current, 0, "0.5A", "500.0mA", 500, 500 * 3.0 / 32768},
        {3, false, true, 1.12, R::Current, 0, "1A", "1.0A", 1000, 1000 * 3.0 / 32768},
        {3, false, true, 1.12, R::Current, 5, "60A", "60.0A", 60000, 60000 * 3.0 / 32768},
        {4, true, false, 1.12, R::Current, 0, "0.25A", "250.0mA", 500, 500 * 3.0 / 32768},
        {4, true, true, 1.12, R::Current, 0, "0.5A", "500.0mA", 1000, 1000 * 3.0 / 32768},
        {3, true, false, 1.12, R::Current, 2, "1A", "1.00A", 2000, 2000 * 3.0 / 32768},
        {3, false, false, 1.12, R::Current, 6, "", "", 0, 0},
        // Ext1: millivolts of sensor output.
        {2, false, false, 1.08, R::Ext1, 0, "2.5V", "2.50V", 2500, 2500 * 3.0 / 32768},
        {3, true, false, 1.12, R::Ext1, 0, "1.25V", "1.25V", 2500, 2500 * 3.0 / 32768},
        {2, false, false, 1.08, R::Ext1, 2, "10V", "10.0V", 10000, 10000 * 3.0 / 32768},
        {1, false, false, 1.05, R::Ext1, 0, "", "", 0, 0},
        // Ext2: the CF6 top ranges by firmware on class 2.
        {2, false, false, 1.07, R::Ext2, 4, "1V", "1.00V", 1000, 1000 * 3.0 / 32768},
        {2, true, false, 1.07, R::Ext2, 4, "0.5V", "0.50V", 1000, 1000 * 3.0 / 32768},
        {2, true, false, 1.07, R::Ext2, 5, "1V", "1.00V", 2000, 2000 * 3.0 / 32768},
        {2, true, false, 1.08, R::Ext2, 4, "0.5V", "500.0mV", 1000, 1000 * 3.0 / 32768},
        {2, true, false, 1.12, R::Ext2, 5, "1V", "1.000V", 2000, 2000 * 3.0 / 32768},
        {3, true, false, 1.02, R::Ext2, 4, "0.5V", "500.0mV", 1000, 1000 * 3.0 / 32768},
        {2, true, false, 1.075, R::Ext2, 4, "0.5V", "0.50V", 1000, 1000 * 3.0 / 32768},
        {4, false, false, 1.12, R::Ext2, 0, "50mV", "50.0mV", 50, 50 * 3.0 / 32768},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE("class " + std::to_string(c.ModelClass) + (c.CF6 ? " CF6" : " CF3") +
                     (c.HighCurrent ? " HC" : "") + " fw " + std::to_string(c.Firmware) + " " +
                     std::string(RangeKindText(c.Input)) + " " + std::to_string(c.Index));
        RangeTableChoice choice = ChoiceOf(c);
        EXPECT_EQ(RangeCaption(c.Input, choice, c.Index), c.Caption);
        EXPECT_EQ(RangeEcho(c.Input, choice, c.Index), c.Echo);
        EXPECT_DOUBLE_EQ(RangeFullScale(c.Input, c.ModelClass, c.HighCurrent, c.Index), c.FullScale);
        EXPECT_DOUBLE_EQ(WaveScaleFactor(c.Input, c.ModelClass, c.HighCurrent, c.Index), c.ScaleFactor);
        if (*c.Caption != '\0') {
            EXPECT_EQ(RangeOfCaption(c.Input, choice, c.Caption), c.Index);
            EXPECT_EQ(RangeOfEcho(c.Input, choice, c.Echo), c.Index);
        }
    }
}

TEST(RangeTables, CountsKindsAndCrestFactorItems)
{
    EXPECT_EQ(RangeCount(RangeInput::Voltage, 1), 6);
    EXPECT_EQ(RangeCount(RangeInput::Voltage, 4), 7);
    EXPECT_EQ(RangeCount(RangeInput::Current, 2), 12);
    EXPECT_EQ(RangeCount(RangeInput::Current, 3), 6);
    EXPECT_EQ(RangeCount(RangeInput::Ext1, 1), 0);
    EXPECT_EQ(RangeCount(RangeInput::Ext2, 2), 6);
    EXPECT_EQ(RangeInputOfKind("Volt"), RangeInput::Voltage);
    EXPECT_EQ(RangeInputOfKind("Ext1"), RangeInput::Ext1);
    EXPECT_EQ(RangeInputOfKind("volt"), RangeInput::Ext2) << "any other text is Ext2";
    EXPECT_EQ(CrestFactorFromItem(2), CrestFactor::CF6) << "CF6A takes the CF6 tables";
    EXPECT_EQ(CrestFactorFromItem(-1), CrestFactor::None);
    EXPECT_TRUE(UsesOldExt2Form(2, 1.07));
    EXPECT_FALSE(UsesOldExt2Form(2, 1.08));
    EXPECT_FALSE(UsesOldExt2Form(3, 1.0));
}

TEST(RangeTables, CaptionSearchCoversTheWholeTableOfTheWindow)
{
    RangeTableChoice standard;
    standard.ModelClass = 3;
    RangeTableChoice highCurrent = standard;
    highCurrent.HighCurrent = true;
    // "60A" is only in the high-current window, "0.5A" only in the standard one.
    EXPECT_EQ(RangeOfCaption(RangeInput::Current, standard, "60A"), -1);
    EXPECT_EQ(RangeOfCaption(RangeInput::Current, highCurrent, "60A"), 5);
    EXPECT_EQ(RangeOfCaption(RangeInput::Current, highCurrent, "0.5A"), -1);
    // The same caption sits at another index in the other crest factor's table.
    RangeTableChoice cf6 = standard;
    cf6.CF6 = true;
    EXPECT_EQ(RangeOfCaption(RangeInput::Voltage, standard, "15V"), 0);
    EXPECT_EQ(RangeOfCaption(RangeInput::Voltage, cf6, "15V"), 1);
}
