// The tokens and texts of the range settings: measurement mode and crest factor items
// per class, a caption's number and unit, the settle of a current auto change and the
// peak-over jump lists, texts and choices.
#include "ranges/RangeSettingTables.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

RangeTableChoice Choice(int modelClass, bool cf6, bool highCurrent = false)
{
    RangeTableChoice choice;
    choice.ModelClass = modelClass;
    choice.CF6 = cf6;
    choice.HighCurrent = highCurrent;
    return choice;
}

} // namespace

TEST(RangeSettingTables, ModeItemsByClass)
{
    struct Case {
        int ModelClass;
        int Item;
        const char* Token; // nullptr: the class has no such item
        int Code;
        const char* Status;
    };
    const Case cases[] = {
        {1, 0, "DC", 0, "DC"},     {1, 1, "AC", 1, "AC"},      {1, 2, "ACDC", 2, "AC+DC"},
        {1, 3, nullptr, 0, ""},    {2, 2, "RMS", 2, "AC+DC"},  {2, 3, "VME", 3, "V-MEAN"},
        {3, 2, "RMS", 2, "AC+DC"}, {4, 3, "VME", 3, "V-MEAN"}, {2, 0, "DC", 0, "DC"},
        {2, -1, nullptr, 0, ""},   {4, 4, nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        std::optional<MeasureModeChoice> mode = MeasureModeOfItem(c.ModelClass, c.Item);
        ASSERT_EQ(mode.has_value(), c.Token != nullptr) << c.ModelClass << " item " << c.Item;
        if (!mode)
            continue;
        EXPECT_EQ(mode->Token, c.Token);
        EXPECT_EQ(mode->Code, c.Code);
        EXPECT_EQ(mode->StatusText, c.Status);
    }
}

TEST(RangeSettingTables, CrestFactorItemsByClass)
{
    struct Case {
        int ModelClass;
        int Item;
        const char* Token;
        int Value;
        const char* Status;
    };
    const Case cases[] = {
        {1, 0, "3", 0, "CF3"}, {1, 1, "6", 1, "CF6"}, {1, 2, nullptr, 0, ""},  {2, 2, "A6", 2, "CF6A"},
        {3, 1, "6", 1, "CF6"}, {4, 0, "3", 0, "CF3"}, {4, 2, "A6", 2, "CF6A"}, {3, -1, nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        std::optional<CrestFactorChoice> crestFactor = CrestFactorOfItem(c.ModelClass, c.Item);
        ASSERT_EQ(crestFactor.has_value(), c.Token != nullptr) << c.ModelClass << " item " << c.Item;
        if (!crestFactor)
            continue;
        EXPECT_EQ(crestFactor->Token, c.Token);
        EXPECT_EQ(crestFactor->Value, c.Value);
        EXPECT_EQ(crestFactor->StatusText, c.Status);
    }
}

TEST(RangeSettingTables, CaptionsSplitIntoNumberAndUnit)
{
    const std::pair<const char*, CaptionParts> cases[] = {
        {"7.5V", {"7.5", "V"}},   {"0.25A", {"0.25", "A"}}, {"50mV", {"50", "mV"}},
        {"2.5mA", {"2.5", "mA"}}, {"1000V", {"1000", "V"}}, {"", {"", ""}},
    };
    for (const auto& [caption, parts] : cases) {
        CaptionParts split = SplitRangeCaption(caption);
        EXPECT_EQ(split.Number, parts.Number) << caption;
        EXPECT_EQ(split.Unit, parts.Unit) << caption;
    }
}

TEST(RangeSettingTables, ACurrentAutoChangeSettlesLongerWithManyListedRanges)
{
    EXPECT_EQ(CurrentAutoSettleTarget(1, 12), 5);
    EXPECT_EQ(CurrentAutoSettleTarget(2, 7), 5);
    EXPECT_EQ(CurrentAutoSettleTarget(2, 6), 2);
    EXPECT_EQ(CurrentAutoSettleTarget(3, 1), 5);
    EXPECT_EQ(CurrentAutoSettleTarget(4, 0), 2);
}

TEST(RangeSettingTables, PeakOverListsTextsAndChoices)
{
    // Class 2 current under CF3, 200mA, 1A and 20A kept.
    const std::vector<int> kept{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(PeakOverList(RangeInput::Current, Choice(2, false), kept),
              (std::vector<std::string>{"Off", "200mA", "1A", "20A"}));
    EXPECT_EQ(PeakOverText(RangeInput::Current, Choice(2, false), 0), "Off");
    EXPECT_EQ(PeakOverText(RangeInput::Current, Choice(2, false), 8), "1A");
    EXPECT_EQ(PeakOverText(RangeInput::Current, Choice(2, true), 8), "0.5A");
    EXPECT_EQ(PeakOverText(RangeInput::Current, Choice(2, false), 13), "") << "past the table";

    // Classes 3-4 current: choice k is caption k - 1 + HighCurrentModel of the seven.
    EXPECT_EQ(PeakOverText(RangeInput::Current, Choice(3, false, true), 1), "1A");
    EXPECT_EQ(PeakOverText(RangeInput::Current, Choice(3, false, false), 1), "0.5A");
    EXPECT_EQ(PeakOverList(RangeInput::Current, Choice(4, true, true), {1, 0, 0, 0, 0, 1}),
              (std::vector<std::string>{"Off", "0.5A", "30A"}));

    // A text names its choice among all the kind's captions, kept or not.
    EXPECT_EQ(PeakOverChoiceOfText(RangeInput::Ext2, Choice(2, false), "Off"), 0);
    EXPECT_EQ(PeakOverChoiceOfText(RangeInput::Ext2, Choice(2, false), "1V"), 5);
    EXPECT_EQ(PeakOverChoiceOfText(RangeInput::Ext2, Choice(2, true), "1V"), 6);
    EXPECT_EQ(PeakOverChoiceOfText(RangeInput::Current, Choice(3, false, true), "60A"), 6);
    EXPECT_EQ(PeakOverChoiceOfText(RangeInput::Current, Choice(3, false, true), "0.5A"), std::nullopt)
        << "the high-current edition has no 0.5 A range";
    EXPECT_EQ(PeakOverChoiceOfText(RangeInput::Voltage, Choice(1, false), "1000V"), std::nullopt)
        << "classes 1-2 have six voltage ranges";
    EXPECT_EQ(PeakOverChoiceOfText(RangeInput::Voltage, Choice(3, false), "off"), std::nullopt);
}
