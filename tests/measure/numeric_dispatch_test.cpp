// The numeric reply dispatch on the window: fields into the store by code or slot, the
// list grid's value, maximum and minimum columns, the lamps and the integration panel.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Colors.h"
#include "platform/Indicators.h"
#include "support/FormFixture.h"

namespace {

struct Row {
    const char* Value;
    const char* Max;
    const char* Min;
};

// Run prepares the form, Reply pushes one comma-separated line through the dispatch, and ExpectRow
// reads the grid back. Run has to come first, because the fields of a reply have no names and are
// matched to the item list by position.
class NumericDispatch : public FormTest
{
protected:
    // A run of the class with these instrument positions and list rows.
    void Run(int modelClass, std::vector<int> positions, std::vector<int> rows)
    {
        TQELForm& f = *form;
        f.ModelClass = modelClass;
        // Class 1 has an item list of its own; the other classes share the second one.
        std::span<int> list =
            modelClass == 1 ? std::span<int>(f.NumericItemList) : std::span<int>(f.NumericItemList2);
        // Entry 0 is the count and the codes start at entry 1, so {0, 3, 6} is stored as 3, 0, 3,
        // 6. The fill removes codes that a longer earlier list would leave behind the count.
        std::fill(list.begin(), list.end(), 0);
        list[0] = static_cast<int>(positions.size());
        for (size_t i = 0; i < positions.size(); ++i)
            list[i + 1] = positions[i];
        // The row codes also start at entry 1, which matches the grid, where row 0 is not a result
        // row.
        f.ListItemCount = static_cast<int>(rows.size());
        for (size_t r = 0; r < rows.size(); ++r)
            f.ListItemCodes[r + 1] = rows[r];
        f.Measuring = 1;
        // Marks the next reply as the first of a run, so the maximum and minimum start from it and
        // not from older readings.
        f.FirstReplyPending = 1;
    }

    void Reply(const std::string& text)
    {
        form->ExchangeState.ReplyText = text;
        form->ProcessNumericReply();
    }

    void ExpectRow(int row, const Row& expected)
    {
        // Classes 3 and 4 show their rows in another grid, with the value in column 3 instead of
        // 2. Maximum and minimum take the two columns after it.
        const bool multi = form->ModelClass >= 3;
        TStringGrid* grid = multi ? form->ListMeasGrid1 : form->ListMeasGrid;
        const int first = multi ? 3 : 2;
        EXPECT_EQ(grid->Cells(first, row).toStdString(), expected.Value) << "row " << row;
        EXPECT_EQ(grid->Cells(first + 1, row).toStdString(), expected.Max) << "row " << row;
        EXPECT_EQ(grid->Cells(first + 2, row).toStdString(), expected.Min) << "row " << row;
    }
};

TEST_F(NumericDispatch, ClassOneRowsKeepSignedPrefixesAndRealExtremes)
{
    // U, I, P and WARN; rows U, I, P.
    Run(1, {0, 3, 6, 28}, {0, 3, 6});
    // The steps build on each other: the form keeps its extremes between replies, so each expected
    // maximum and minimum depends on the replies before it.
    struct Step {
        const char* Reply;
        Row U, I, P;
    };
    // Current goes from 5 uA to 1 mA. The minimum has to stay at 5.0000 uA although 1.0 is the
    // smaller bare number, so the comparison must take the exponent into account.
    const Step steps[] = {
        {"220.00E+00,5.0000E-06,-5.0000E+03,0100",
         {"220.00 V", "220.00 V", "220.00 V"},
         {"5.0000 uA", "5.0000 uA", "5.0000 uA"},
         {"-5.0000 kW", "-5.0000 kW", "-5.0000 kW"}},
        // A genuine 0 takes part like any reading; -5 kW stays below 3 W.
        {"0.0000E+00,1.0000E-03,3.0000E+00,0000",
         {"0.0000 V", "220.00 V", "0.0000 V"},
         {"1.0000 mA", "1.0000 mA", "5.0000 uA"},
         {"3.0000 W", "3.0000 W", "-5.0000 kW"}},
        // After the 0: the maximum is not restarted; "NAN" leaves both extremes alone.
        {"230.00E+00,NAN,2.0000E-09,0000",
         {"230.00 V", "230.00 V", "0.0000 V"},
         {"Error A", "1.0000 mA", "5.0000 uA"},
         {"2.0000 nW", "3.0000 W", "-5.0000 kW"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Reply);
        Reply(step.Reply);
        ExpectRow(1, step.U);
        ExpectRow(2, step.I);
        ExpectRow(3, step.P);
    }
    // The flag must be cleared by now. If it stayed set, every reply would restart the extremes
    // and the 220.00 V maximum would be lost at the second step.
    EXPECT_EQ(form->FirstReplyPending, 0);
}

TEST_F(NumericDispatch, ClassOneLampsFromTheWarnItem)
{
    Run(1, {0, 3, 6, 28}, {0, 3, 6});
    Reply("220.00E+00,1.0000E+00,3.0000E+00,0110");
    // A range lamp rests at lime and a status lamp at gray; a 1 in the WARN field turns either of
    // them red. Here the voltage range and PI digits are 0, the other two are 1.
    EXPECT_EQ(form->MeasVoltRangeLab->FontColor(), clLime);
    EXPECT_EQ(form->MeasCurrentRangeLab->FontColor(), clRed);
    EXPECT_EQ(form->ReportMeasCurrentRangeLab->FontColor(), clRed);
    EXPECT_EQ(form->MeasPVStatusLab->FontColor(), clRed);
    EXPECT_EQ(form->MeasPIStatusLab->FontColor(), clGray);
    // A WARN field of the wrong length leaves the lamps as they are.
    Reply("220.00E+00,1.0000E+00,3.0000E+00,011");
    EXPECT_EQ(form->MeasCurrentRangeLab->FontColor(), clRed);
    // The enlarge box of row 1 shows number and unit apart.
    EXPECT_EQ(form->ItemBoxes[1].MainLab->Caption(), "220.00");
    EXPECT_EQ(form->ItemBoxes[1].MainUnitLab->Caption(), "V");
}

TEST_F(NumericDispatch, ClassThreeRowsReadTheSlotsOfTheirElements)
{
    // I of element 1, WARN, I of element 3 (slot 108), P of the sum (slot 166).
    Run(3, {8, 40, 2008, 3016}, {2008, 3016, 8});
    // Fields arrive in list order while rows keep their own order: row 1 takes the third field,
    // row 2 the fourth and row 3 the first. A dispatch that paired rows with fields by position
    // would fail here.
    Reply("1.0000E+00,00100001,2.5000E+00,1.2000E+03");
    ExpectRow(1, {"2.5000 A", "2.5000 A", "2.5000 A"});
    ExpectRow(2, {"1.2000 kW", "1.2000 kW", "1.2000 kW"});
    ExpectRow(3, {"1.0000 A", "1.0000 A", "1.0000 A"});
    // The slots fit 50 per element part: 2008 gives 2 * 50 + 8 = 108 and 3016 gives 3 * 50 + 16 =
    // 166. The store entry is one higher than the slot.
    EXPECT_EQ(form->ItemStore2.ItemValueText[108 + 1], "2.5000 A");
    EXPECT_EQ(form->ItemStore2.ItemValueText[166 + 1], "1.2000 kW");
    EXPECT_EQ(form->MeasPVnStatusLab[1]->FontColor(), clRed);
    EXPECT_EQ(form->MeasPVnStatusLab[2]->FontColor(), clGray);
    EXPECT_EQ(form->MeasPInStatusLab[3]->FontColor(), clRed);
    // One red element lamp is enough to turn the shared lamp red: the reply sets a single PV digit
    // and a single PI digit.
    EXPECT_EQ(form->MeasPVStatusLab2->FontColor(), clRed);
    EXPECT_EQ(form->MeasPIStatusLab2->FontColor(), clRed);
    EXPECT_EQ(form->MeasVoltRangeLab->FontColor(), clLime);
}

TEST_F(NumericDispatch, AnIntegrationOnlyRunStoresButLeavesTheGridAndShowsTheIntegrator)
{
    // Class 2, "Ampere": q, q+, q- are functions 35-37; TIME is 31.
    Run(2, {31, 35, 36, 37}, {35});
    TQELForm& f = *form;
    // Run has just set Measuring to 1, so it must be switched off after that call.
    f.Measuring = 0;
    f.IntegState.Integrating = 1;
    f.IntegState.IntegPollCount = 2;
    f.IntegFunc->SetItemIndex(1);
    // The fields are TIME, q, q+ and q- in that order, as the list above gives them.
    Reply("3725,12.340E-03,12.340E-03,0.0000E+00");
    EXPECT_EQ(f.ItemStore2.ItemValueText[35 + 1], "12.340 mAh");
    // Row 1 asks for code 35, so this cell would show 12.340 mAh if a reply outside a measuring
    // run reached the grid.
    EXPECT_TRUE(f.ListMeasGrid->Cells(2, 1).isEmpty());
    EXPECT_EQ(f.IntegMeas->Caption(), "12.340");
    EXPECT_EQ(f.IntegMeasUnit->Caption(), "mAh");
    // This text can come only from the fourth field, the one reading that is 0.
    EXPECT_EQ(f.IntegMeas2->Caption(), "0.0000");
    // 3725 s is 1 * 3600 + 2 * 60 + 5, which gives 1:2:5 without leading zeros.
    EXPECT_EQ(f.IntegState.IntegElapsedSeconds, 3725);
    EXPECT_EQ(f.ItemStore2.ItemValueText[31 + 1], "1:2:5");
    EXPECT_EQ(f.IntegTestTimeHH->Value(), 1);
    EXPECT_EQ(f.IntegTestTimeMM->Value(), 2);
    EXPECT_EQ(f.IntegTestTimeSS->Value(), 5);
    // An integration reply must not use up the flag, or the next measuring run would carry on with
    // old extremes.
    EXPECT_EQ(f.FirstReplyPending, 1);
}

TEST_F(NumericDispatch, TheStandardModeTimeOutStopsTheIntegration)
{
    Run(1, {19}, {});
    TQELForm& f = *form;
    f.Measuring = 0;
    f.IntegState.Integrating = 1;
    f.IntegMode->SetItemIndex(1);
    f.IntegState.IntegSetSeconds = 60;
    // Cleared here so that the 1 checked at the end must come from the reply that times out.
    f.ExchangeState.ReplyHandled = 0;
    // The set time is 60 s. At 59 the integration goes on; at 60 it ends, so reaching the set time
    // is enough and it need not be exceeded.
    Reply("59");
    EXPECT_EQ(f.IntegState.Integrating, 1);
    Reply("60");
    EXPECT_EQ(f.IntegState.Integrating, 0);
    EXPECT_EQ(f.IntegState.IntegStopping, 1);
    EXPECT_EQ(f.IntegStateLab->Caption(), "Timeout");
    EXPECT_EQ(f.ExchangeState.ReplyHandled, 1);
    // While the stop is under way a new start is locked and a reset is allowed.
    EXPECT_FALSE(f.IntegStartBtn->Enabled());
    EXPECT_TRUE(f.IntegResetBtn->Enabled());
}

TEST_F(NumericDispatch, ClearingTheResultsEmptiesTheValuesAndKeepsTheNames)
{
    TQELForm& f = *form;
    f.ModelClass = 2;
    // The layout depends on the class, so ModelClass is set before this call.
    f.ApplyModelLayout();
    Run(2, {0, 8}, {0, 8});
    Reply("2.3000E+00,1.5000E+00");
    ExpectRow(1, {"2.3000 V", "2.3000 V", "2.3000 V"});
    // Fills the value columns of 51 rows, from the total in row 1 to order 50 in row 51, so that a
    // row or column missed by the clearing shows up below.
    for (int row = 1; row <= 51; ++row)
        for (int column = 1; column <= 4; ++column)
            f.HarmonicsGrid->SetCells(column, row, "1.0");
    f.ClearListMeasResults();
    ExpectRow(1, {"", "", ""});
    // Column 1 holds the item name and must survive, since clearing is meant for the values alone.
    EXPECT_EQ(f.ListMeasGrid->Cells(1, 1), "V");
    EXPECT_EQ(f.ItemStore2.ItemValueText[1], "");
    for (int row = 1; row <= 51; ++row)
        for (int column = 1; column <= 4; ++column)
            EXPECT_EQ(f.HarmonicsGrid->Cells(column, row), "") << column << "," << row;
    EXPECT_EQ(f.HarmonicsGrid->Cells(0, 1), "Total");
    EXPECT_EQ(f.HarmonicsGrid->Cells(0, 51), "50");
}

} // namespace
