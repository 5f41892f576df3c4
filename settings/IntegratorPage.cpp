// The Integrator tab of the Measure page.
#include "app/Qel.h"

#include "platform/Indicators.h"

namespace {

// Builds the Integrator tab on MeasureIntegratorPanel and stores the controls in the form's
// fields, which the click handlers and the run control then use. Two helpers make the set-time
// edits and the elapsed-time digits alike, and BuildIntegratorTab places everything in its
// starting state: Manual, Watt, element 1, state Reset. Item order and some captions carry meaning
// beyond the screen, because other methods compare item indexes and read the state text. The
// controls get no events here; ConnectIntegratorEvents attaches those and needs the controls to
// exist first.
TEdit* TimeEdit(QWidget* parent, const char* name, const QString& label, int left, int maxLength)
{
    auto* edit = new TEdit(parent, name);
    edit->SetBounds(left, 36, 44, 22);
    // The same argument serves all three edits. The tighter bound of 59 for minutes and seconds is
    // applied by the exit and key-down handlers.
    edit->SetNumeric(9999);
    edit->SetMaxLength(maxLength);
    edit->SetLabelCaption(label);
    edit->SetText(QStringLiteral("0"));
    return edit;
}

// Makes one field of the elapsed time. The leading zeros keep the field at its full width, so 5
// seconds in a two-digit field reads as 05.
TDigitReadout* TimeDigits(QWidget* parent, const char* name, int left, int digits)
{
    auto* number = new TDigitReadout(parent, name, digits);
    number->SetBounds(left, 20, 50, 34);
    number->SetLeadingZero(true);
    return number;
}

} // namespace

void TQELForm::BuildIntegratorTab()
{
    QWidget* panel = MeasureIntegratorPanel;

    IntegMode = new TRadioGroup(panel, "IntegMode");
    IntegMode->SetBounds(6, 10, 120, 84);
    IntegMode->SetCaption(QStringLiteral("Mode"));
    // The order must match kModeTokens: index 0 sends "MANU" and index 1 sends "STAN".
    // CheckIntegTimeout also relies on Standard being index 1.
    IntegMode->Items().Assign({"Manual", "Standard"});
    IntegMode->SetItemIndex(0);
    IntegFunc = new TRadioGroup(panel, "IntegFunc");
    IntegFunc->SetBounds(132, 10, 110, 84);
    IntegFunc->SetCaption(QStringLiteral("Function"));
    // Index 0 selects watt-hours and index 1 ampere-hours wherever the function is tested, so the
    // order must not change.
    IntegFunc->Items().Assign({"Watt ", "Ampere"});
    IntegFunc->SetItemIndex(0);

    // IntegSetTimeBox
    IntegSetTimeBox = new TGroupBox(panel, "IntegSetTimeBox");
    IntegSetTimeBox->SetBounds(248, 10, 200, 84);
    IntegSetTimeBox->SetCaption(QStringLiteral("Set Time (HH/MM/SS)"));
    // Four characters are enough for the largest hour value, 9999.
    IntegSetTimeHHEdit = TimeEdit(IntegSetTimeBox, "IntegSetTimeHHEdit", QStringLiteral("HH"), 12, 4);
    IntegSetTimeMMEdit = TimeEdit(IntegSetTimeBox, "IntegSetTimeMMEdit", QStringLiteral("MM"), 72, 4);
    IntegSetTimeSSEdit = TimeEdit(IntegSetTimeBox, "IntegSetTimeSSEdit", QStringLiteral("SS"), 132, 2);
    // The mode starts on Manual, which takes no set time.
    IntegSetTimeBox->SetEnabled(false);

    // IntegTestTimeBox
    IntegTestTimeBox = new TGroupBox(panel, "IntegTestTimeBox");
    IntegTestTimeBox->SetBounds(6, 100, 200, 62);
    IntegTestTimeBox->SetCaption(QStringLiteral("Test Time "));
    // FormatIntegElapsed splits the seconds over these three fields: 5400 gives 1, 30 and 0. Hours
    // are not wrapped into days, hence the four digits.
    IntegTestTimeHH = TimeDigits(IntegTestTimeBox, "IntegTestTimeHH", 8, 4);
    IntegTestTimeMM = TimeDigits(IntegTestTimeBox, "IntegTestTimeMM", 74, 2);
    IntegTestTimeSS = TimeDigits(IntegTestTimeBox, "IntegTestTimeSS", 140, 2);

    IntegStateHeaderLab = new TLabel(panel, "IntegStateHeaderLab");
    IntegStateHeaderLab->SetBounds(220, 124, 40, 18);
    IntegStateHeaderLab->SetCaption(QStringLiteral("State:"));
    IntegStateLab = new TLabel(panel, "IntegStateLab");
    IntegStateLab->SetBounds(264, 124, 90, 18);
    // This text is also read as state: IntegResetBtnClick acts only on "Stop" or "Timeout", so
    // with the starting "Reset" it returns at once. Changing or translating the captions would
    // break such tests.
    IntegStateLab->SetCaption(QStringLiteral("Reset"));

    IntegStartBtn = new TButton(panel, "IntegStartBtn");
    IntegStartBtn->SetBounds(460, 14, 100, 28);
    IntegStartBtn->SetCaption(QStringLiteral("Start"));
    IntegStopBtn = new TButton(panel, "IntegStopBtn");
    IntegStopBtn->SetBounds(460, 48, 100, 28);
    IntegStopBtn->SetCaption(QStringLiteral("Stop"));
    IntegResetBtn = new TButton(panel, "IntegResetBtn");
    IntegResetBtn->SetBounds(460, 82, 100, 28);
    IntegResetBtn->SetCaption(QStringLiteral("Reset"));

    IntegElementRadioGroup = new TRadioGroup(panel, "IntegElementRadioGroup");
    // Two rows, so "Sigma" fits beside the state labels.
    IntegElementRadioGroup->SetBounds(356, 116, 216, 60);
    IntegElementRadioGroup->SetCaption(QStringLiteral("Element"));
    IntegElementRadioGroup->SetColumns(3);
    // Handlers use the item index plus 1 as the element number, which makes Sigma 4 and All 5. The
    // first four items also select the picture suffixes.
    IntegElementRadioGroup->Items().Assign({"1", "2", "3", "Sigma", "All"});
    IntegElementRadioGroup->SetItemIndex(0);
    IntegElementRadioGroup->SetVisible(false);

    // IntegMeasViewPanel: one element
    IntegMeasViewPanel = new TPanel(panel, "IntegMeasViewPanel");
    IntegMeasViewPanel->SetBounds(0, 208, 572, 200);
    IntegMeasViewPanel->SetColor(clBlack);
    // These tables hold the addresses of the form's pointer fields, so the loop below can create
    // each label and store it in its field. Entry i of every table describes the same name, value
    // and unit group.
    TLabel** names[] = {&IntegDisplay, &IntegDisplay1, &IntegDisplay2};
    TLabel** values[] = {&IntegMeas, &IntegMeas1, &IntegMeas2};
    TLabel** units[] = {&IntegMeasUnit, &IntegMeasUnit1, &IntegMeasUnit2};
    const char* nameIds[] = {"IntegDisplay", "IntegDisplay1", "IntegDisplay2"};
    const char* valueIds[] = {"IntegMeas", "IntegMeas1", "IntegMeas2"};
    const char* unitIds[] = {"IntegMeasUnit", "IntegMeasUnit1", "IntegMeasUnit2"};
    const char* nameTexts[] = {"WP", "WP+", "WP-"};
    // The first group stands alone in the upper row; the plus and minus groups share the lower
    // one. Value and unit follow their name at fixed offsets: for WP+ the name starts at 80, the
    // value at 132 and the unit at 234.
    const int tops[] = {52, 145, 145};
    const int lefts[] = {110, 80, 372};
    for (int i = 0; i < 3; ++i) {
        *names[i] = new TLabel(IntegMeasViewPanel, nameIds[i]);
        (*names[i])->SetBounds(lefts[i], tops[i], 50, 24);
        (*names[i])->SetCaption(QString::fromLatin1(nameTexts[i]));
        (*names[i])->SetFontColor(clLime);
        *values[i] = new TLabel(IntegMeasViewPanel, valueIds[i]);
        (*values[i])->SetBounds(lefts[i] + 52, tops[i], 100, 24);
        (*values[i])->SetCaption(QStringLiteral("0.0000"));
        (*values[i])->SetFontColor(clLime);
        *units[i] = new TLabel(IntegMeasViewPanel, unitIds[i]);
        (*units[i])->SetBounds(lefts[i] + 154, tops[i], 40, 24);
        (*units[i])->SetCaption(QStringLiteral("mWh"));
        (*units[i])->SetFontColor(clLime);
    }
    // Each picture sits just left of its name label: this one ends at 79 + 28 = 107, and the name
    // starts at 110.
    IntegDisplayElem = new TImage(IntegMeasViewPanel, "IntegDisplayElem");
    IntegDisplayElem->SetBounds(79, 52, 28, 24);
    IntegDisplay1Elem = new TImage(IntegMeasViewPanel, "IntegDisplay1Elem");
    IntegDisplay1Elem->SetBounds(50, 145, 28, 24);
    IntegDisplay2Elem = new TImage(IntegMeasViewPanel, "IntegDisplay2Elem");
    IntegDisplay2Elem->SetBounds(342, 145, 28, 24);
    for (TImage* picture : {IntegDisplayElem, IntegDisplay1Elem, IntegDisplay2Elem}) {
        // The frame of a picture that could not be read.
        picture->SetFontColor(clGray);
        picture->SetVisible(false);
    }

    // IntegMeasViewPanel1: all elements
    IntegMeasViewPanel1 = new TPanel(panel, "IntegMeasViewPanel1");
    // Same bounds as the single-element panel, since the two replace each other when the element
    // choice changes.
    IntegMeasViewPanel1->SetBounds(0, 208, 572, 200);
    IntegElemAllMeasGrid = new TStringGrid(IntegMeasViewPanel1, "IntegElemAllMeasGrid");
    IntegElemAllMeasGrid->SetBounds(4, 4, 564, 192);
    // One column for the names and four for the elements and Sigma; the four rows are the header
    // and three quantities. A reset clears only columns 1 to 4 of rows 1 to 3, so the texts
    // written here remain.
    IntegElemAllMeasGrid->SetColCount(5);
    IntegElemAllMeasGrid->SetRowCount(4);
    const QStringList headers = {"", "Element1", "Element2", "Element3", "Sigma"};
    for (int column = 0; column < 5; ++column)
        IntegElemAllMeasGrid->SetCells(column, 0, headers[column]);
    for (int row = 1; row <= 3; ++row)
        IntegElemAllMeasGrid->SetCells(0, row, QString::fromLatin1(nameTexts[row - 1]));
    // Hidden to agree with the starting element choice, item 0, which uses the single-element
    // panel.
    IntegMeasViewPanel1->SetVisible(false);
}
