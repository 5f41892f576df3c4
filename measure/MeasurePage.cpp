// The Measure page: the result pages (list, enlarge, integrator, harmonics), the
// run buttons and status lamps, the graph pages and the log group.
#include "app/Qel.h"

#include "measure/PageParts.h"
#include "platform/Indicators.h"

namespace {

// The look and editing options shared by the two list grids.
void StyleListGrid(TStringGrid* grid, int headerHeight)
{
    // Cells and headers differ only in size, 11 against 13 pixels, because the header font is a
    // copy of the cell font.
    QFont cells(QStringLiteral("MS Sans Serif"));
    cells.setBold(true);
    cells.setPixelSize(11);
    grid->setFont(cells);
    QFont headers = cells;
    headers.setPixelSize(13);
    grid->SetFixedFont(headers);
    grid->SetCurrentCellFont(headers);
    grid->setShowGrid(true);
    grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: white; background: black; }"));
    grid->SetCellColors(clBlack, clLime);
    grid->SetFixedColor(clBlack);
    grid->SetSelectionColors(clYellow, clBlack);
    grid->SetDefaultRowHeight(24);
    // The header row takes its own height, which the caller passes, in place of the default of 24.
    grid->SetRowHeight(0, headerHeight);
    // No horizontal bar is needed: the columns of either list grid add up to 538 pixels in a grid
    // 560 wide, which leaves 22 for the vertical bar and the frame.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->SetAutoNumbering(true, 0);
    // Editing is switched on for the grid as a whole. CanEditCell then narrows it to the name
    // columns and blocks it during a run.
    grid->SetEditing(true);
    TGridNavigation navigation;
    // Allowing the user to insert and delete rows in the grid is what makes the row handlers
    // necessary, since item codes and elements are kept outside the grid and have to follow each
    // change.
    navigation.AllowInsertRow = navigation.AllowDeleteRow = navigation.AdvanceInsert = true;
    navigation.AlwaysEdit = navigation.AdvanceOnEnter = navigation.AdvanceAuto = true;
    grid->SetNavigation(navigation);
}

// Every status group gets the same place, so the groups cover one another and only one should be
// visible at a time.
TGroupBox* StatusLightGroup(QWidget* parent, const char* name)
{
    auto* group = new TGroupBox(parent, name);
    group->SetBounds(362, 14, 230, 100);
    group->SetCaption(QStringLiteral("Status"));
    return group;
}

// A lamp is a label whose font colour carries the state, and it starts in gray. The width of 52
// suits the short captions; callers set another width where the caption needs it.
TLabel* Lamp(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* label = new TLabel(parent, name);
    label->SetCaption(caption);
    label->SetBounds(left, top, 52, 16);
    label->SetFontColor(clGray);
    return label;
}

} // namespace

// A range readout: group box with the range number, its unit and "Auto".
TGroupBox* BuildRangeReadout(QWidget* parent, const char* box, const char* number, const char* unitName,
                             const char* autoName, const QString& caption, const QString& unit, int left,
                             int top, TLabel*& numberLab, TLabel*& unitLab, TLabel*& autoLab)
{
    // The group is the parent of the three labels, so their positions count from its corner. The
    // labels come back through the reference parameters, and the group itself is the return value.
    auto* group = new TGroupBox(parent, box);
    group->SetBounds(left, top, 160, 50);
    group->SetCaption(caption);
    // Lime readouts on black, as the lamps and grids of the page.
    group->SetColor(clBlack);
    group->SetFontColor(clLime);
    numberLab = new TLabel(group, number);
    numberLab->SetBounds(8, 20, 60, 22);
    numberLab->SetFontColor(clLime);
    // Right alignment keeps the number's last digit next to the unit: the number ends at 68 and
    // the unit starts at 72.
    numberLab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    unitLab = new TLabel(group, unitName);
    unitLab->SetBounds(72, 20, 30, 22);
    unitLab->SetCaption(unit);
    unitLab->SetFontColor(clLime);
    autoLab = new TLabel(group, autoName);
    autoLab->SetBounds(108, 20, 44, 22);
    autoLab->SetCaption(QStringLiteral("Auto"));
    autoLab->SetFontColor(clLime);
    // "Auto" stays hidden until the range is known to be automatic.
    autoLab->SetVisible(false);
    return group;
}

// Builds the page from the outside in, as each widget needs its parent to exist. The handlers are
// connected at the very end, when every widget they refer to is there.
void TQELForm::BuildMeasurePage()
{
    MeasurePanel = new TPanel(MeasureTab, "MeasurePanel");
    MeasurePanel->SetBounds(0, 0, 1196, 634);

    // MeasResultPage
    MeasResultPage = new TPageControl(MeasurePanel, "MeasResultPage");
    MeasResultPage->SetBounds(2, 2, 592, 470);
    ListMeasTab = new TTabSheet(MeasResultPage, "ListMeasTab", QStringLiteral("List Measure"));
    EnlargeTab = new TTabSheet(MeasResultPage, "EnlargeTab", QStringLiteral("Enlarge "));
    IntegratortTab = new TTabSheet(MeasResultPage, "IntegratortTab", QStringLiteral("Integrator"));
    HarmonicsTab = new TTabSheet(MeasResultPage, "HarmonicsTab", QStringLiteral("Harmonics"));

    // ListMeasureDataPanel
    ListMeasureDataPanel = new TPanel(ListMeasTab, "ListMeasureDataPanel");
    ListMeasureDataPanel->SetBounds(0, 0, 584, 440);
    ListMeasureDataPanel->SetColor(clBlack);
    ListMeasItemScreenSync = new TCheckBox(ListMeasureDataPanel, "ListMeasItemScreenSync");
    // Wider than designed, so the caption fits at the program's font.
    ListMeasItemScreenSync->SetBounds(17, 12, 540, 20);
    ListMeasItemScreenSync->SetCaption(QStringLiteral("List Measure Item1 to Item8 and Screen Synchronize"));
    ListMeasItemScreenSync->SetFontColor(clLime);
    ListMeasItemScreenSync->SetColor(clBlack);
    QFont syncFont(QStringLiteral("Arial"));
    syncFont.setBold(true);
    syncFont.setPixelSize(13);
    ListMeasItemScreenSync->setFont(syncFont);
    // Both list grids are created whatever the model, as the class may call for either one.
    // ListGridOfClass tells which of them is in use.
    ListMeasGrid = new TStringGrid(ListMeasureDataPanel, "ListMeasGrid");
    ListMeasGrid->SetBounds(6, 41, 560, 316);
    // One number column and four columns for name and values. ValueColumns relies on this count,
    // and on the six columns of ListMeasGrid1.
    ListMeasGrid->SetColCount(5);
    // Header and one item, the smallest list that the delete functions leave.
    ListMeasGrid->SetRowCount(2);
    for (int column = 0; column < 5; ++column)
        ListMeasGrid->SetCells(column, 0, QStringList{"Item", "Function", "Measure", "Max", "Min"}[column]);
    for (int column = 0; column < 5; ++column)
        ListMeasGrid->SetColWidth(column, QList<int>{43, 123, 124, 124, 124}[column]);
    StyleListGrid(ListMeasGrid, 26);
    ListMeasGrid1 = new TStringGrid(ListMeasureDataPanel, "ListMeasGrid1");
    // Takes the same place as ListMeasGrid, so only one of the two may be shown. ListMeasGrid1 is
    // hidden below as the starting state.
    ListMeasGrid1->SetBounds(6, 41, 560, 316);
    ListMeasGrid1->SetColCount(6);
    // Header and 12 items.
    ListMeasGrid1->SetRowCount(13);
    for (int column = 0; column < 6; ++column)
        ListMeasGrid1->SetCells(column, 0,
                                QStringList{"Item", "Function", "Element", "Measure", "Max", "Min"}[column]);
    for (int column = 0; column < 6; ++column)
        ListMeasGrid1->SetColWidth(column, QList<int>{43, 79, 68, 116, 116, 116}[column]);
    StyleListGrid(ListMeasGrid1, 24);
    ListMeasGrid1->SetVisible(false);
    InsertItemBtn = new TButton(ListMeasureDataPanel, "InsertItemBtn");
    InsertItemBtn->SetBounds(293, 368, 120, 30);
    InsertItemBtn->SetCaption(QStringLiteral("Add Item"));
    DelItemBtn = new TButton(ListMeasureDataPanel, "DelItemBtn");
    DelItemBtn->SetBounds(439, 368, 120, 30);
    DelItemBtn->SetCaption(QStringLiteral("Delete Item"));
    QFont buttonFont(QStringLiteral("MS Sans Serif"));
    buttonFont.setBold(true);
    buttonFont.setPixelSize(13);
    InsertItemBtn->setFont(buttonFont);
    InsertItemBtn->SetColor(clWhite);
    DelItemBtn->setFont(buttonFont);
    DelItemBtn->SetColor(clRed);

    // EnlargePanel
    EnlargePanel = new TPanel(EnlargeTab, "EnlargePanel");
    EnlargePanel->SetBounds(0, 0, 584, 440);
    EnlargePanel->SetColor(clBlack);
    // The boxes have to exist before ConnectListGridEvents, which sets a click handler on each
    // part of boxes 1 to 4.
    BuildEnlargeBoxes();

    // MeasureIntegratorPanel
    MeasureIntegratorPanel = new TPanel(IntegratortTab, "MeasureIntegratorPanel");
    MeasureIntegratorPanel->SetBounds(0, 0, 584, 440);
    // ConnectListGridEvents also styles IntegElemAllMeasGrid, so that grid must exist before it is
    // called.
    BuildIntegratorTab();

    // THDPanel
    THDPanel = new TPanel(HarmonicsTab, "THDPanel");
    THDPanel->SetBounds(0, 0, 584, 440);
    HarmElementGroupBox = new TGroupBox(THDPanel, "HarmElementGroupBox");
    HarmElementGroupBox->SetBounds(1, 2, 568, 56);
    HarmPFEdit = new TEdit(HarmElementGroupBox, "HarmPFEdit");
    HarmPFEdit->SetLabelCaption(QStringLiteral("PF"));
    HarmFreqVEdit = new TEdit(HarmElementGroupBox, "HarmFreqVEdit");
    HarmFreqVEdit->SetLabelCaption(QStringLiteral("Freq V"));
    HarmTHDVEdit = new TEdit(HarmElementGroupBox, "HarmTHDVEdit");
    HarmTHDVEdit->SetLabelCaption(QStringLiteral("THD V"));
    HarmFreqIEdit = new TEdit(HarmElementGroupBox, "HarmFreqIEdit");
    HarmFreqIEdit->SetLabelCaption(QStringLiteral("Freq I"));
    HarmTHDIEdit = new TEdit(HarmElementGroupBox, "HarmTHDIEdit");
    HarmTHDIEdit->SetLabelCaption(QStringLiteral("THD I"));
    // Positions and widths run parallel to the list of edits in the loop below. An edit added or
    // moved there needs the same change in both arrays.
    const int editLeft[] = {28, 130, 260, 370, 498};
    const int editWidth[] = {50, 75, 62, 75, 62};
    int i = 0;
    for (TEdit* edit : {HarmPFEdit, HarmFreqVEdit, HarmTHDVEdit, HarmFreqIEdit, HarmTHDIEdit}) {
        edit->SetBounds(editLeft[i], 28, editWidth[i], 21);
        // The fields only show results, so typing into them is blocked.
        edit->setReadOnly(true);
        ++i;
    }
    HarmonicsGrid = new TStringGrid(THDPanel, "HarmonicsGrid");
    HarmonicsGrid->SetBounds(1, 60, 568, 343);
    HarmonicsGrid->SetColCount(5);
    // Header and 51 rows for the orders.
    HarmonicsGrid->SetRowCount(52);
    const QStringList harmHeaders = {"Order", "Voltage[V]", "Hdf(%)", "Current[A]", "Hdf(%)"};
    for (int column = 0; column < 5; ++column)
        HarmonicsGrid->SetCells(column, 0, harmHeaders[column]);
    HarmonicsGrid->OnGetAlignment = [](int, int, Qt::Alignment& align) { align = Qt::AlignHCenter; };

    // MeasGroupBox: run buttons, range readouts and status lamps
    MeasGroupBox = new TGroupBox(MeasurePanel, "MeasGroupBox");
    MeasGroupBox->SetBounds(2, 476, 592, 156);
    MeasItemStartBtn = new TButton(MeasGroupBox, "MeasItemStartBtn");
    MeasItemStartBtn->SetBounds(20, 30, 120, 34);
    MeasItemStartBtn->SetCaption(QStringLiteral("Start"));
    MeasItemStopBtn = new TButton(MeasGroupBox, "MeasItemStopBtn");
    MeasItemStopBtn->SetBounds(170, 30, 120, 34);
    MeasItemStopBtn->SetCaption(QStringLiteral("Stop"));

    // The two readouts are 160 wide and start at 20 and 186. The second ends at 346, just before
    // the status groups at 362.
    MeasVoltRangeGroupBox =
        BuildRangeReadout(MeasGroupBox, "MeasVoltRangeGroupBox", "MeasVoltRangeLab", "MeasVoltRangeUnitLab",
                          "MeasVoltRangeAutoLab", "V-Range", "V", 20, 80, MeasVoltRangeLab,
                          MeasVoltRangeUnitLab, MeasVoltRangeAutoLab);
    MeasCurrentRangeGroupBox =
        BuildRangeReadout(MeasGroupBox, "MeasCurrentRangeGroupBox", "MeasCurrentRangeLab",
                          "MeasCurrentRangeUnitLab", "MeasCurrentRangeAutoLab", "I-Range", "A", 186, 80,
                          MeasCurrentRangeLab, MeasCurrentRangeUnitLab, MeasCurrentRangeAutoLab);

    // The first of three status groups in the same place, and the one visible at the start. The
    // other two are hidden as soon as they are filled.
    MeasStatusLightGroupBox = StatusLightGroup(MeasGroupBox, "MeasStatusLightGroupBox");
    MeasStatusLed = new TBlinkLamp(MeasStatusLightGroupBox, "MeasStatusLed");
    MeasStatusLed->SetBounds(8, 20, 20, 20);
    MeasPVStatusLab = Lamp(MeasStatusLightGroupBox, "MeasPVStatusLab", "P_V", 40, 45);
    MeasPIStatusLab = Lamp(MeasStatusLightGroupBox, "MeasPIStatusLab", "P_I", 100, 45);
    MeasIntegStatusLab = Lamp(MeasStatusLightGroupBox, "MeasIntegStatusLab", "Integrator", 40, 70);
    // "Integrator" does not fit the usual lamp width, so this lamp is widened in each group.
    MeasIntegStatusLab->SetWidth(80);
    MeasIntegStatusLab->SetFontColor(clRed);

    MeasStatusLightGroupBox1 = StatusLightGroup(MeasGroupBox, "MeasStatusLightGroupBox1");
    MeasStatusLed1 = new TBlinkLamp(MeasStatusLightGroupBox1, "MeasStatusLed1");
    MeasStatusLed1->SetBounds(8, 20, 20, 20);
    MeasPVStatusLab1 = Lamp(MeasStatusLightGroupBox1, "MeasPVStatusLab1", "P_V", 40, 45);
    MeasPIStatusLab1 = Lamp(MeasStatusLightGroupBox1, "MeasPIStatusLab1", "P_I", 100, 45);
    MeasIntegStatusLab1 = Lamp(MeasStatusLightGroupBox1, "MeasIntegStatusLab1", "Integrator", 40, 70);
    MeasIntegStatusLab1->SetWidth(80);
    MeasIntegStatusLab1->SetFontColor(clRed);
    MeasStatusLightGroupBox1->SetVisible(false);

    // This group has lamps per element as well, so its P_V and P_I captions sit higher, at 20
    // instead of 45, to make room for the row of element numbers at 38.
    MeasStatusLightGroupBox2 = StatusLightGroup(MeasGroupBox, "MeasStatusLightGroupBox2");
    MeasStatusLed2 = new TBlinkLamp(MeasStatusLightGroupBox2, "MeasStatusLed2");
    MeasStatusLed2->SetBounds(8, 20, 20, 20);
    MeasPVStatusLab2 = Lamp(MeasStatusLightGroupBox2, "MeasPVStatusLab2", "P_V", 40, 20);
    MeasPIStatusLab2 = Lamp(MeasStatusLightGroupBox2, "MeasPIStatusLab2", "P_I", 100, 20);
    // Element numbers serve directly as array indexes, so entry 0 of both arrays is not set here.
    for (int element = 1; element <= 3; ++element) {
        // The name points into a temporary byte array that lives only until this call ends. The
        // left edges are 58, 76 and 94 for P_V, and 148, 166 and 184 for P_I.
        MeasPVnStatusLab[element] =
            Lamp(MeasStatusLightGroupBox2, QString("MeasPV%1StatusLab").arg(element).toLatin1().constData(),
                 QString::number(element), 40 + 18 * element, 38);
        // With a step of 18 between lamps, the default width of 52 would make them overlap; 16
        // leaves a gap of 2.
        MeasPVnStatusLab[element]->SetWidth(16);
        MeasPInStatusLab[element] =
            Lamp(MeasStatusLightGroupBox2, QString("MeasPI%1StatusLab").arg(element).toLatin1().constData(),
                 QString::number(element), 130 + 18 * element, 38);
        MeasPInStatusLab[element]->SetWidth(16);
    }
    MeasIntegStatusLab2 = Lamp(MeasStatusLightGroupBox2, "MeasIntegStatusLab2", "Integrator", 40, 70);
    MeasIntegStatusLab2->SetWidth(80);
    MeasIntegStatusLab2->SetFontColor(clRed);
    MeasStatusLightGroupBox2->SetVisible(false);

    // GraphAreaPanel: graph choice, graph pages and the log group
    GraphAreaPanel = new TPanel(MeasurePanel, "GraphAreaPanel");
    // Starts at 598, right of the result pages and the run group, which both end at 594.
    GraphAreaPanel->SetBounds(598, 2, 596, 630);
    BuildGraphPages();
    BuildLogGroup();

    // Enlarge item choosers lie over the window.
    SetEnlargeItemPanel = new TPanel(QELFormPanel, "SetEnlargeItemPanel");
    SetEnlargeItemPanel->SetBounds(152, 225, 340, 335);
    SetEnlargeItemPanel1 = new TPanel(QELFormPanel, "SetEnlargeItemPanel1");
    SetEnlargeItemPanel1->SetBounds(152, 225, 340, 350);
    SetEnlargeItemPanel2 = new TPanel(QELFormPanel, "SetEnlargeItemPanel2");
    SetEnlargeItemPanel2->SetBounds(152, 225, 350, 394);
    // Hidden from the start, since a chooser is opened by a click on one of the enlarge boxes.
    for (TPanel* panel : {SetEnlargeItemPanel, SetEnlargeItemPanel1, SetEnlargeItemPanel2})
        panel->setVisible(false);
    // Has to come before the connection below, which sets handlers on the choosers' OK and Cancel
    // buttons and on the element group.
    BuildEnlargeChoosers();

    ConnectListGridEvents();
}
