// The report pages: page changes and the range-warning poll, the grids' editable cells and colours,
// the limit grid's editing and normaliser, Prepare and Clear, the method and the stop time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include "platform/Charts.h"
#include "platform/Indicators.h"
#include "support/FormFixture.h"

namespace {

// A window that counts as connected (no instrument: page changes send nothing), its range poll idle.
class ReportPages : public FormTest
{
protected:
    // The base class goes first, since it provides the form used below. Connected must be 1 before
    // the click on the menu item, because without an instrument the report page opens with its
    // work locked.
    void SetUp() override
    {
        FormTest::SetUp();
        form->Connected = 1;
        // An empty handler lets the tests switch the timer on and read its state while a tick does
        // nothing.
        form->WarnRangeTimer->OnTimer = [] {};
        form->TestReportItem2->Click();
    }
};

// Column comes before row, as in Cells; some of the grid's callbacks and the Qt model take the row
// first.
QString Cell(TStringGrid* grid, int column, int row) { return grid->Cells(column, row); }

} // namespace

// Checks when the outer pages start and stop the poll: the results page starts it unless a run is
// on, and moving to the configuration or history with the twin page selected stops it. With the
// report page selected, history leaves the timer as it was.
TEST_F(ReportPages, PageChangesSwitchTheRangeWarningPoll)
{
    TQELForm& f = *form;
    TTabSheet* pages[] = {f.TestReportResultTab, f.ReportConfigTab, f.HistoryTab};
    struct Case {
        const char* Name;
        // An index into the pages array above: 0 results, 1 configuration, 2 history.
        int Page;
        int ConfigPage; // 0 "Report ", 1 the twin settings
        bool Measuring;
        bool PollBefore;
        bool PollAfter;
    } cases[] = {
        {"results switch it on", 0, 0, false, false, true},
        {"results, twin page selected", 0, 1, false, false, true},
        {"results while a run is on", 0, 0, true, false, false},
        {"configuration on its twin page", 1, 1, false, true, false},
        {"history while the twin page is selected", 2, 1, false, true, false},
        {"history with the report page selected: on stays on", 2, 0, false, true, true},
        {"history with the report page selected: off stays off", 2, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts on a page other than the one to be chosen, so that the user's selection is a real
        // change: history before results, results before the other two.
        f.TestReportPage->SetActivePage(f.TestReportResultTab == pages[c.Page] ? f.HistoryTab
                                                                               : f.TestReportResultTab);
        f.TestReportConfigPage->SetActivePageIndex(c.ConfigPage);
        f.Measuring = c.Measuring;
        // Set after the pages are in place, so that the preparation cannot disturb the state the
        // case starts from.
        f.WarnRangeTimer->SetEnabled(c.PollBefore);
        // A pause left over from earlier, to see that switching the poll on lifts it.
        f.RangePollPaused = 1;
        ASSERT_TRUE(f.TestReportPage->UserSelectPage(pages[c.Page]));
        EXPECT_EQ(f.WarnRangeTimer->Enabled(), c.PollAfter);
        // The pause is checked just where the poll goes from off to on; the other cases promise
        // nothing about it.
        if (c.PollAfter && !c.PollBefore) {
            EXPECT_EQ(f.RangePollPaused, 0);
        }
        f.Measuring = 0;
    }

    // The same check for the inner pages of the configuration. Here a run freezes the timer: the
    // twin page, which would switch it off, leaves it on while Measuring is set.
    struct ConfigCase {
        const char* Name;
        int Page;
        bool Measuring;
        bool PollBefore;
        bool PollAfter;
    } configCases[] = {
        {"the report page switches it on", 0, false, false, true},
        {"the twin page switches it off", 1, false, true, false},
        {"nothing while a run is on", 1, true, true, true},
    };
    // The inner pages belong to the configuration page, so that one is shown first.
    f.TestReportPage->SetActivePage(f.ReportConfigTab);
    for (const ConfigCase& c : configCases) {
        SCOPED_TRACE(c.Name);
        // There are two inner pages to move between, so the start is the one not asked for.
        f.TestReportConfigPage->SetActivePageIndex(c.Page == 0 ? 1 : 0);
        f.Measuring = c.Measuring;
        f.WarnRangeTimer->SetEnabled(c.PollBefore);
        ASSERT_TRUE(f.TestReportConfigPage->UserSelectPage(f.TestReportConfigPage->Pages(c.Page)));
        EXPECT_EQ(f.WarnRangeTimer->Enabled(), c.PollAfter);
        f.Measuring = 0;
    }
}

// Both page controls must end a settle that is under way, so the same expectations run once for
// the outer control and once for the inner one.
TEST_F(ReportPages, APageChangeEndsARangeSettleAndFreesTheTwinPage)
{
    TQELForm& f = *form;
    for (TPageControl* control : {f.TestReportPage, f.TestReportConfigPage}) {
        SCOPED_TRACE(control->objectName().toStdString());
        f.TestReportPage->SetActivePage(f.ReportConfigTab);
        // Set again on every pass, since the first pass leaves the outer control on the history
        // page.
        f.TestReportConfigPage->SetActivePageIndex(1);
        // A settle in mid-course. Its numbers differ from those a reset writes: ticks 3 against 0,
        // target 5 against 1, interval 1000 against 2000. A field the handler forgot would
        // therefore show.
        f.RangeState.RangeSettling = 1;
        f.RangeState.RangeSettleTicks = 3;
        f.RangeState.RangeSettleTarget = 5;
        f.WarnRangeTimer->SetInterval(1000);
        // The panel is locked by hand to stand for the lock during a settle; the page change has
        // to open it again, or the twin settings would stay out of reach.
        f.TestReportConfigSysPanel->SetEnabled(false);
        // The target belongs to the control under test: history for the outer one, the report's
        // own configuration page for the inner one.
        TTabSheet* next = control == f.TestReportPage ? f.HistoryTab : f.TestReportConfigTab;
        ASSERT_TRUE(control->UserSelectPage(next));
        EXPECT_EQ(f.RangeState.RangeSettling, 0);
        EXPECT_EQ(f.RangeState.RangeSettleTicks, 0);
        EXPECT_EQ(f.RangeState.RangeSettleTarget, 1);
        EXPECT_EQ(f.WarnRangeTimer->Interval(), 2000);
        EXPECT_TRUE(f.TestReportConfigSysPanel->isEnabled());
    }
    // Without an instrument a page change does nothing at all.
    f.Connected = 0;
    // With Connected at 0 the handler must return early. Choosing the results page would otherwise
    // clear the settle and switch the poll on, so both marks are set to show either effect.
    f.RangeState.RangeSettling = 1;
    f.WarnRangeTimer->SetEnabled(false);
    f.TestReportPage->UserSelectPage(f.TestReportResultTab);
    EXPECT_EQ(f.RangeState.RangeSettling, 1);
    EXPECT_FALSE(f.WarnRangeTimer->Enabled());
}

TEST_F(ReportPages, HeadingsAndTheMethodRowTakeNoTyping)
{
    TQELForm& f = *form;
    // Editable tells what UserEditCell must return for column 1. In the second grid row 5 holds
    // the test method, which the method group writes, so it refuses typing just as the headings
    // do.
    struct Case {
        TStringGrid* Grid;
        int Row;
        bool Editable;
    } cases[] = {
        {f.TestReportConfigGrid, 0, false},  {f.TestReportConfigGrid, 1, true},
        {f.TestReportConfigGrid, 3, true},   {f.TestReportConfigGrid, 4, false},
        {f.TestReportConfigGrid, 5, false},  {f.TestReportConfigGrid, 13, false},
        {f.TestReportConfigGrid, 14, false}, {f.TestReportConfigGrid, 21, true},
        {f.TestReportConfig1Grid, 0, false}, {f.TestReportConfig1Grid, 2, true},
        {f.TestReportConfig1Grid, 3, false}, {f.TestReportConfig1Grid, 4, true},
        {f.TestReportConfig1Grid, 5, false}, {f.TestReportConfig1Grid, 6, false},
        {f.TestReportConfig1Grid, 7, false}, {f.TestReportConfig1Grid, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Grid->objectName().toStdString() + " row " + std::to_string(c.Row));
        // Kept so that a refused edit can be shown to leave the old text in place and not merely
        // to return false.
        const QString before = c.Grid->Cells(1, c.Row);
        EXPECT_EQ(c.Grid->UserEditCell(1, c.Row, QStringLiteral("typed")), c.Editable);
        EXPECT_EQ(c.Grid->Cells(1, c.Row), c.Editable ? QStringLiteral("typed") : before);
        // The captions are fixed.
        EXPECT_FALSE(c.Grid->UserEditCell(0, c.Row, QStringLiteral("typed")));
    }
}

TEST_F(ReportPages, CellColours)
{
    TQELForm& f = *form;
    // Calls the grid's colour handler directly, without painting. The handler takes the row before
    // the column, while this helper takes the column first.
    auto colours = [](TStringGrid* grid, int column, int row) {
        // The handler changes its arguments in place, so they start with the window colours. A
        // cell it leaves alone returns clWindow and clWindowText; clWindow with clBlack means that
        // it did set the font.
        TColor background = clWindow;
        TColor font = clWindowText;
        grid->OnGetCellColor(row, column, background, font);
        return std::make_pair(background, font);
    };
    using P = std::pair<TColor, TColor>;
    EXPECT_EQ(colours(f.TestReportConfigGrid, 0, 0), (P{clAqua, clBlack}));
    EXPECT_EQ(colours(f.TestReportConfigGrid, 0, 1), (P{clMoneyGreen, clBlack}));
    EXPECT_EQ(colours(f.TestReportConfigGrid, 0, 4), (P{clWindow, clBlack}));
    EXPECT_EQ(colours(f.TestReportConfigGrid, 1, 1), (P{clWindow, clWindowText}));
    EXPECT_EQ(colours(f.TestReportConfig1Grid, 0, 7), (P{clAqua, clBlack}));
    EXPECT_EQ(colours(f.TestReportConfig1Grid, 0, 5), (P{clMoneyGreen, clBlack}));
    EXPECT_EQ(colours(f.TestReportConfig1Grid, 0, 6), (P{clWindow, clBlack}));
    EXPECT_EQ(colours(f.ReportResultConfigGrid, 2, 17), (P{clAqua, clBlack}));
    EXPECT_EQ(colours(f.ReportResultConfigGrid, 2, 26), (P{clAqua, clBlack}));
    EXPECT_EQ(colours(f.ReportResultConfigGrid, 1, 17), (P{clWindow, clWindowText}));
    EXPECT_EQ(colours(f.ReportResultConfigGrid1, 0, 8), (P{clBlack, clWhite}));
    EXPECT_EQ(colours(f.HistoryReportResultConfigGrid, 0, 0), (P{clBlack, clWhite}));
    // The temporary grid holds the result rows 29 further down, so row 33 here belongs to result
    // row 4.
    EXPECT_EQ(colours(f.TestReportTempGrid, 0, 33), (P{clBtnFace, clWindowText}));
    EXPECT_EQ(colours(f.TestReportTempGrid, 2, 27), (P{clBtnFace, clWindowText}));
    EXPECT_EQ(colours(f.TestReportTempGrid, 2, 30), (P{clWindow, clWindowText}));
    EXPECT_EQ(colours(f.TestReportTempGrid, 6, 29), (P{clBtnFace, clWindowText}));
    // Column 7 is coloured by its text, not by a stored verdict. "Stop" shares the colours of
    // "n/a", as neither is a pass or a fail.
    struct Verdict {
        const char* Text;
        P Colours;
    } verdicts[] = {{"Pass", {clLime, clBlack}},
                    {"Fail", {clRed, clBlack}},
                    {"n/a", {clBlack, clLime}},
                    {"Stop", {clBlack, clLime}}};
    for (const Verdict& v : verdicts) {
        // The text has to be in the cell before the colours are asked for, since the handler reads
        // it from there.
        f.ReportResultMeasGrid->SetCells(7, 3, QString::fromLatin1(v.Text));
        EXPECT_EQ(colours(f.ReportResultMeasGrid, 7, 3), v.Colours) << v.Text;
    }
    // Column 6 of the same row keeps the window colours: a verdict colours its own cell and not
    // the row.
    EXPECT_EQ(colours(f.ReportResultMeasGrid, 6, 3), (P{clWindow, clWindowText}));
}

// A unit stands one column right of its value, at 3 for Max and 5 for Min. Choosing a unit sets
// the value back to 0.0000, so an old number cannot pass under a new unit. Choosing "n/a" writes
// it into both cells and locks the value until a unit is chosen again.
TEST_F(ReportPages, AUnitChoiceResetsItsValueAndNoLimitLocksIt)
{
    TQELForm& f = *form;
    TStringGrid* grid = f.ReportLimitGrid;
    // The arguments are column, row and entry. Entries count from 0 and "n/a" comes first, so "kW"
    // is entry 3.
    ASSERT_TRUE(grid->UserChooseComboEntry(3, 1, 3)); // "kW"
    EXPECT_EQ(grid->Cells(3, 1), "kW");
    EXPECT_EQ(grid->Cells(2, 1), "0.0000");
    ASSERT_TRUE(grid->UserChooseComboEntry(5, 8, 0)); // "n/a"
    EXPECT_EQ(grid->Cells(5, 8), "n/a");
    EXPECT_EQ(grid->Cells(4, 8), "n/a");
    EXPECT_FALSE(grid->UserEditCell(4, 8, QStringLiteral("5")));
    ASSERT_TRUE(grid->UserChooseComboEntry(5, 8, 1)); // "%"
    EXPECT_EQ(grid->Cells(4, 8), "0.0000");
    EXPECT_TRUE(grid->CanEdit(4, 8));
    // Column 1 holds the names of the quantities, which stay fixed.
    EXPECT_FALSE(grid->CanEdit(1, 3));

    // The unit lists: class 2 offers the four largest prefixes too.
    for (int modelClass : {1, 2}) {
        // The list is filled when the grid asks for its editor, so changing the class is enough
        // and no reconnect is needed. ComboStrings must be read after that call.
        f.ModelClass = modelClass;
        // Starts as another type, so that the combo list can only come from the handler.
        TEditorType editor = TEditorType::edNormal;
        grid->OnGetEditorType(3, 1, editor);
        EXPECT_EQ(editor, TEditorType::edComboList);
        QStringList expected{"n/a", "mW", "W", "kW", "MW", "GW", "TW"};
        if (modelClass == 2)
            expected << "PW"
                     << "EW"
                     << "ZW"
                     << "YW";
        EXPECT_EQ(grid->ComboStrings(), expected);
        grid->OnGetEditorType(5, 6, editor);
        // A quantity without a unit still offers two entries, "n/a" and an empty one, so that its
        // limit can be switched off and on.
        EXPECT_EQ(grid->ComboStrings(), (QStringList{"n/a", ""}));
        grid->OnGetEditorType(2, 1, editor);
        EXPECT_EQ(editor, TEditorType::edFloat);
    }
}

// Three ways of finishing an entry must lead to the same normaliser: Enter, a click on another
// cell and leaving the grid. 1500 under the default mW ends as 1.5000 W whichever way is taken.
TEST_F(ReportPages, ATypedLimitIsNormalisedOnEnterOnAClickAndOnLeaving)
{
    TQELForm& f = *form;
    TStringGrid* grid = f.ReportLimitGrid;
    // The order of the cases matters. A limit of exactly 1000 gets no decimals of its own and is
    // shown in the format used last. It reads 1000.00 because the clamped 999.99 before it used
    // two decimals; after the first case it would have four.
    struct Case {
        const char* Name;
        int Column;
        int Row;
        const char* Unit; // chosen first; empty: the default unit
        const char* Typed;
        const char* Shown;
        const char* ShownUnit;
        const char* How; // "enter", "click" or "leave"
    } cases[] = {
        {"1500 mW on Enter", 2, 1, "", "1500", "1.5000", "W", "enter"},
        {"999999 W on leaving", 4, 1, "W", "999999", "1000.00", "kW", "leave"},
        {"a decimal comma on a click", 2, 4, "", "55,5", "55.500", "Hz", "click"},
        {"Voltage THD with two decimals", 4, 8, "", "5", "5.00", "%", "enter"},
        {"1500 s clamped", 2, 9, "", "1500", "999.99", "S", "leave"},
        {"1000 keeps the last format", 2, 2, "", "1000", "1000.00", "V", "enter"},
    };
    // Lets "55,5" be read as 55.5; the entries without a comma read the same either way.
    f.DecimalCommaLocale = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // "W" is entry 2 of row 1's list.
        if (std::string(c.Unit) == "W") {
            // The unit is chosen before the number is typed, because the choice sets the value
            // back to 0.0000.
            ASSERT_TRUE(grid->UserChooseComboEntry(c.Column + 1, c.Row, 2));
        }
        grid->UserSelectCell(c.Column, c.Row);
        ASSERT_TRUE(grid->UserEditCell(c.Column, c.Row, QString::fromLatin1(c.Typed)));
        // A std::string, so that the comparisons below look at the text and not at pointers.
        const std::string how = c.How;
        if (how == "enter")
            grid->UserKeyDown(VK_RETURN);
        else if (how == "click")
            grid->UserSelectCell(1, 5);
        else
            grid->UserExit();
        EXPECT_EQ(grid->Cells(c.Column, c.Row), c.Shown);
        // The unit cell has to follow the climb: a 1.5000 still beside mW would be a limit a
        // thousand times too small.
        EXPECT_EQ(grid->Cells(c.Column + 1, c.Row), c.ShownUnit);
        // Neither mark may stay set, or the next click would normalise the same cell once more.
        EXPECT_FALSE(f.LimitEditPosition.Max || f.LimitEditPosition.Min);
    }
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

// A text that cannot be read must not be lost. The message is shown, the cell keeps what was
// typed, and the marks for column and row stay, which is how a later click knows that this cell is
// still to be done.
TEST_F(ReportPages, ALimitThatIsNoNumberIsShownAsTheReadersErrorAndTriedAgain)
{
    TQELForm& f = *form;
    TStringGrid* grid = f.ReportLimitGrid;
    grid->UserSelectCell(2, 3);
    ASSERT_TRUE(grid->UserEditCell(2, 3, QStringLiteral("1.2.3")));
    grid->UserSelectCell(1, 1);
    EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{"'1.2.3' is not a valid floating point value"}));
    EXPECT_EQ(MessageBoxes::Shown().front().Caption, "Tessivar");
    EXPECT_EQ(grid->Cells(2, 3), "1.2.3");
    EXPECT_TRUE(f.LimitEditPosition.Max);
    EXPECT_EQ(f.LimitEditPosition.Row, 3);
    // Mended, the next click normalises it.
    grid->SetCells(2, 3, QStringLiteral("2500"));
    // The retry comes from the marks, as the click itself goes to another cell. 2500 under mA
    // climbs one step to 2.5000 A.
    grid->UserSelectCell(1, 2);
    EXPECT_EQ(grid->Cells(2, 3), "2.5000");
    EXPECT_EQ(grid->Cells(3, 3), "A");

    // Enter on a cell without a limit changes nothing.
    ASSERT_TRUE(grid->UserChooseComboEntry(3, 4, 0));
    // The error message from above is still recorded and would spoil the check for no messages
    // below.
    MessageBoxes::Clear();
    grid->UserSelectCell(2, 4);
    grid->UserKeyDown(VK_RETURN);
    EXPECT_EQ(grid->Cells(2, 4), "n/a");
    EXPECT_EQ(grid->Cells(3, 4), "n/a");
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

// "n/a" typed into a value cell must do the same as the entry of the unit list: both cells show it
// in lower case and the value is locked. Capitals and a trailing blank make no difference.
TEST_F(ReportPages, ATypedNoLimitMeansNoLimitAsTheUnitListsDoes)
{
    TQELForm& f = *form;
    TStringGrid* grid = f.ReportLimitGrid;
    f.show();
    // Typed key by key into the cell's own editor, nothing of it is dropped.
    grid->UserSelectCell(2, 1);
    // The Qt model takes the row first, so this is column 2 of row 1, the cell selected above.
    grid->edit(grid->model()->index(1, 2));
    auto* editor = grid->findChild<QLineEdit*>();
    // Stops the test here, since the editor is used through the pointer next.
    ASSERT_NE(editor, nullptr);
    editor->clear();
    for (QChar c : QStringLiteral("N/A")) {
        // The key code is 0 and the character travels as the event's text, which is what a line
        // edit inserts.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor, &press);
    }
    // The value column uses the editor for numbers; this shows that it lets the letters and the
    // slash through.
    EXPECT_EQ(editor->text(), "N/A");
    // Hands the text from the open editor to the grid as a finished edit, which leaving then
    // normalises.
    ASSERT_TRUE(grid->UserEditCell(2, 1, editor->text()));
    grid->UserExit();
    EXPECT_EQ(grid->Cells(2, 1), "n/a");
    EXPECT_EQ(grid->Cells(3, 1), "n/a");
    EXPECT_FALSE(grid->CanEdit(2, 1));
    // On Enter as well, with a blank after it.
    grid->UserSelectCell(4, 1);
    ASSERT_TRUE(grid->UserEditCell(4, 1, QStringLiteral("n/a ")));
    grid->UserKeyDown(VK_RETURN);
    EXPECT_EQ(grid->Cells(4, 1), "n/a");
    EXPECT_EQ(grid->Cells(5, 1), "n/a");
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

// Prepare turns the limit grid into finished texts and spreads them. The result grids get them in
// columns 2 and 3 of the same row, the temporary grid 29 rows lower, and the power limit built
// from row 1 goes to cell 3,19 of three grids.
TEST_F(ReportPages, PrepareCopiesTheHeaderAndTheLimitsAndWritesThePowerLimit)
{
    TQELForm& f = *form;
    struct Case {
        const char* Max;
        const char* MaxUnit;
        const char* Min;
        const char* MinUnit;
        const char* MaxText;
        const char* MinText;
        const char* Power;
    } cases[] = {
        {"500.00", "mW", "100.00", "mW", "500.00 mW", "100.00 mW", "100.00 mW<Power<500.00 mW"},
        {"2.0000", "W", "n/a", "n/a", "2.0000 W", "n/a", "Power<2.0000 W"},
        {"n/a", "n/a", "100.00", "mW", "n/a", "100.00 mW", "100.00 mW<Power"},
        {"n/a", "n/a", "n/a", "n/a", "n/a", "n/a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Power);
        // SetCells writes past the normaliser, so the cases hold numbers already in their final
        // form, and "n/a" is put into value and unit alike.
        f.ReportLimitGrid->SetCells(2, 1, c.Max);
        f.ReportLimitGrid->SetCells(3, 1, c.MaxUnit);
        f.ReportLimitGrid->SetCells(4, 1, c.Min);
        f.ReportLimitGrid->SetCells(5, 1, c.MinUnit);
        // Called again for every case over the grids of the one before, so the last case also
        // proves that an old power limit is replaced by an empty text.
        f.PrepareReportResult();
        for (TStringGrid* grid : {f.ReportResultMeasGrid, f.ReportResultMeasGrid1}) {
            EXPECT_EQ(grid->Cells(2, 1), c.MaxText);
            EXPECT_EQ(grid->Cells(3, 1), c.MinText);
        }
        // Result row 1 is row 30 of the temporary grid.
        EXPECT_EQ(f.TestReportTempGrid->Cells(2, 30), c.MaxText);
        EXPECT_EQ(f.TestReportTempGrid->Cells(3, 30), c.MinText);
        for (TStringGrid* grid : {f.TestReportTempGrid, f.ReportResultConfigGrid, f.ReportResultConfigGrid1})
            EXPECT_EQ(grid->Cells(3, 19), c.Power);
    }
    // Rows 5-7 never show a unit; the others their unit.
    EXPECT_EQ(Cell(f.ReportResultMeasGrid, 2, 6), "0.0000");
    EXPECT_EQ(Cell(f.ReportResultMeasGrid, 3, 8), "0.0000 %");
    EXPECT_EQ(Cell(f.ReportResultMeasGrid, 2, 9), "0.0000 S");
    // The header, from the configuration grids by their rows.
    EXPECT_EQ(Cell(f.TestReportTempGrid, 1, 0), f.TestReportNoEdit->Text());
    EXPECT_EQ(Cell(f.TestReportTempGrid, 1, 4), "Morvel,Kastria");
    EXPECT_EQ(Cell(f.TestReportTempGrid, 1, 10), "Temp USB Charger");
    // The blank at the end is part of the expected text, so the copy must not trim.
    EXPECT_EQ(Cell(f.TestReportTempGrid, 1, 19), "230V ");
    EXPECT_EQ(Cell(f.TestReportTempGrid, 1, 24), "< 75%");
    EXPECT_EQ(Cell(f.TestReportTempGrid, 3, 3), "Vesko");
    EXPECT_EQ(Cell(f.TestReportTempGrid, 3, 21), "Average");
    EXPECT_EQ(Cell(f.TestReportTempGrid, 3, 27), "Vesko");
    for (TStringGrid* grid : {f.ReportResultConfigGrid, f.ReportResultConfigGrid1}) {
        EXPECT_EQ(Cell(grid, 1, 12), "Temp-0001");
        EXPECT_EQ(Cell(grid, 3, 6), Cell(f.TestReportConfig1Grid, 1, 4));
        EXPECT_EQ(Cell(grid, 3, 21), "Average");
    }
}

// Clear has to tell results from what belongs to the form. The grids are filled first, by Prepare
// and by hand, so that an empty cell afterwards is the work of Clear.
TEST_F(ReportPages, ClearEmptiesTheResultsAndKeepsLabelsLimitsAndHeader)
{
    TQELForm& f = *form;
    // Written by hand, as there is no instrument here to name itself; it must survive the
    // clearing.
    f.TestReportTempGrid->SetCells(3, 11, QStringLiteral("QEL-4102"));
    f.PrepareReportResult();
    // Columns 4 to 7 take the results; columns 2 and 3 already hold the limit texts from Prepare.
    for (int row = 1; row <= 9; ++row)
        for (int column = 4; column <= 7; ++column)
            f.ReportResultMeasGrid->SetCells(column, row, QStringLiteral("x"));
    f.ReportResultConfigGrid->SetCells(3, 22, QStringLiteral("Pass"));
    f.ReportTestSS->SetValue(42);
    f.ReportChart->Series(0)->AddY(1.0);
    // Another unit than the default, to show that Clear puts the axis back to "(W)".
    f.ReportChart->LeftAxis()->SetTitle(QStringLiteral("(kW)"));
    // No run was made here, so the button is enabled by hand before the press.
    f.TestReportClearBtn->SetEnabled(true);
    f.TestReportClearBtn->Click();
    // The limit texts in columns 2 and 3 go as well, since they are copies; the limit grid itself
    // keeps its entries. The offset of 29 finds the same row in the temporary grid.
    for (int row = 1; row <= 9; ++row)
        for (int column = 2; column <= 7; ++column) {
            EXPECT_TRUE(Cell(f.ReportResultMeasGrid, column, row).isEmpty()) << column << "," << row;
            EXPECT_TRUE(Cell(f.TestReportTempGrid, column, row + 29).isEmpty()) << column << "," << row;
        }
    for (int row : {0, 3, 10, 24})
        EXPECT_TRUE(Cell(f.ReportResultConfigGrid1, 1, row).isEmpty()) << row;
    for (int row : {3, 18, 19, 22, 27})
        EXPECT_TRUE(Cell(f.TestReportTempGrid, 3, row).isEmpty()) << row;
    EXPECT_EQ(f.ReportTestSS->Value(), 0);
    // The seconds are shown with two digits, so zero reads "00".
    EXPECT_EQ(f.ReportTestSS->Text(), "00");
    EXPECT_EQ(f.ReportChart->Series(0)->Count(), 0);
    EXPECT_EQ(f.ReportChart->LeftAxis()->Title(), "(W)");
    // Labels, item names, limits, the reference instrument and the typed header stay.
    EXPECT_EQ(Cell(f.ReportResultMeasGrid, 1, 9), "Result Interval");
    EXPECT_EQ(Cell(f.TestReportTempGrid, 1, 35), "Voltage Crest Factor");
    EXPECT_EQ(Cell(f.TestReportTempGrid, 2, 19), "Power Limit:");
    EXPECT_EQ(Cell(f.TestReportTempGrid, 3, 11), "QEL-4102");
    EXPECT_EQ(Cell(f.ReportLimitGrid, 3, 1), "mW");
    EXPECT_EQ(Cell(f.TestReportConfigGrid, 1, 1), "Appliance Test Co");
}

// The method brings its own stop time, 0:15:0 for sampling and 20 minutes for the average, and
// overwrites what was typed. After that the three edits are checked for their ranges on leaving
// and on Enter.
TEST_F(ReportPages, TheMethodSetsItsStopTimeAndTheStopTimeIsChecked)
{
    TQELForm& f = *form;
    // A value that neither method sets, so that the change to 15 can be seen.
    f.ReportStopMMEdit->SetText("7");
    f.TestReportMethodGroup->UserSelect(1);
    EXPECT_EQ(f.ReportRun.SamplingMethod, 1);
    EXPECT_EQ(Cell(f.TestReportConfig1Grid, 1, 5), "Sampling");
    EXPECT_EQ(f.ReportStopHHEdit->Text() + ":" + f.ReportStopMMEdit->Text() + ":" +
                  f.ReportStopSSEdit->Text(),
              "0:15:0");
    f.TestReportMethodGroup->UserSelect(0);
    EXPECT_EQ(f.ReportRun.SamplingMethod, 0);
    EXPECT_EQ(Cell(f.TestReportConfig1Grid, 1, 5), "Average");
    EXPECT_EQ(f.ReportStopMMEdit->Text(), "20");

    // Minutes and seconds run from 0 to 59, so 59 passes and 60 is the first to be refused. Hours
    // have no such bound and take 9999.
    struct Case {
        TEdit* Edit;
        const char* Text;
        const char* Message; // empty: accepted
    } cases[] = {
        {f.ReportStopHHEdit, "9999", ""},
        {f.ReportStopMMEdit, "59", ""},
        {f.ReportStopMMEdit, "60", " ''MM'' over  range!  0 <= MM  < 60 !"},
        {f.ReportStopMMEdit, "9999", " ''MM'' over  range!  0 <= MM  < 60 !"},
        {f.ReportStopSSEdit, "0", ""},
        {f.ReportStopSSEdit, "60", " ''SS'' over  range!  0 <= SS  < 60 !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Edit->objectName().toStdString() + " " + c.Text);
        const bool rejected = *c.Message != '\0';
        // Leaving records the result.
        MessageBoxes::Clear();
        // Starts at the opposite of the expected result, so the handler has to write the mark in
        // both directions: set it for 60, clear it for 59.
        f.InputInvalid = rejected ? 0 : 1;
        c.Edit->SetText(c.Text);
        c.Edit->OnExit();
        EXPECT_EQ(f.InputInvalid, rejected ? 1 : 0);
        EXPECT_EQ(MessageBoxes::Texts(), rejected ? std::vector<QString>{c.Message} : std::vector<QString>{});
        // Enter shows the same message but leaves the mark as it was.
        MessageBoxes::Clear();
        // Starts clear, so that a refused text on Enter would be seen if it set the mark.
        f.InputInvalid = 0;
        c.Edit->UserPressEnter();
        EXPECT_EQ(f.InputInvalid, 0);
        EXPECT_EQ(MessageBoxes::Texts(), rejected ? std::vector<QString>{c.Message} : std::vector<QString>{});
    }
    // Hours take four digits: more cannot be typed.
    f.ReportStopHHEdit->SetText("10000");
    // The edit holds four characters, so the last digit of 10000 is dropped before a check could
    // see it.
    EXPECT_EQ(f.ReportStopHHEdit->Text(), "1000");
    // An empty edit passes and keeps the mark.
    MessageBoxes::Clear();
    // A set mark that survives shows that an empty edit is neither refused nor counted as a good
    // value.
    f.InputInvalid = 1;
    f.ReportStopSSEdit->SetText("");
    f.ReportStopSSEdit->OnExit();
    EXPECT_EQ(f.InputInvalid, 1);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

// Uses the plain form fixture, so the defaults are read before the report page is opened or
// anything counts as connected.
TEST_F(FormTest, TheReportsDefaults)
{
    TQELForm& f = *form;
    // The digits are not fixed, so the pattern checks the shape: "Temp-" and exactly fourteen of
    // them.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Temp-\\d{14}$")).match(f.TestReportNoEdit->Text()).hasMatch())
        << f.TestReportNoEdit->Text().toStdString();
    EXPECT_EQ(f.TestReportMethodGroup->ItemIndex(), 0);
    EXPECT_EQ(f.TestReportMethodGroup->Caption(), "Test Method");
    EXPECT_EQ(f.ReportStopTimeGroupBox->Caption(), "Stop Time (hhhh:mm:ss)");
    EXPECT_EQ(f.ReportStopMMEdit->Text(), "20");
    EXPECT_EQ(f.ReportStopHHEdit->maxLength(), 4);
    // Four characters fit here though a valid minute needs two, so a text like 9999 can be typed
    // and is left to the range check.
    EXPECT_EQ(f.ReportStopMMEdit->maxLength(), 4);
    EXPECT_EQ(f.ReportStopSSEdit->maxLength(), 2);
    EXPECT_EQ(f.TestReportPrintSetupbtn->Caption(), "Print....");
    EXPECT_EQ(f.ReportChart->Title(), "Power Graph");
    // Every limit starts as a number and not as "n/a", so a fresh form has its value cells open
    // for typing.
    for (int row = 1; row <= 9; ++row) {
        EXPECT_EQ(f.ReportLimitGrid->Cells(2, row), "0.0000");
        EXPECT_EQ(f.ReportLimitGrid->Cells(4, row), "0.0000");
    }
    EXPECT_EQ(f.ReportLimitGrid->Cells(5, 3), "mA");
    // Row 29 carries the column headings of the result block, which puts result row 9 in row 38.
    EXPECT_EQ(f.TestReportTempGrid->Cells(4, 29), "Average");
    EXPECT_EQ(f.TestReportTempGrid->Cells(1, 38), "Result Interval");
}
