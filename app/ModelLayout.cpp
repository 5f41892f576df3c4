// The window laid out for the identified model class, and the connection summary
// in the caption and status bar.
#include "app/Qel.h"

#include "link/Link.h"
#include "platform/Charts.h"

namespace {

// The members stand in the order of QWidget::setGeometry's arguments. The layout below fills them
// by position in braces, so reordering them would compile and silently swap coordinates with
// sizes.
struct Bounds {
    int Left, Top, Width, Height;
};

// Sets position and size together, in the coordinates of the control's parent widget. A control
// whose place depends on the class therefore needs a full rectangle for each case.
void Place(QWidget* control, const Bounds& bounds)
{
    control->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

} // namespace

// Works from ModelClass and ModelName alone, so both must be set before the call. It can run again
// for another instrument: list rows, integration modes and harmonics rows are rebuilt instead of
// being adjusted from the previous class.
void TQELForm::ApplyModelLayout()
{
    const bool class1 = ModelClass == 1;
    const bool class2 = ModelClass == 2;
    // Any class other than 1 or 2 takes the multi-element layout, so this is a fallback and not a
    // test for classes 3 and 4.
    const bool multi = !class1 && !class2;
    // The E edition is recognised by an exact match of the model name, and only within class 2. A
    // different spelling gets the ordinary class 2 layout.
    const bool eEdition = class2 && ModelName == "QEL-4201E";

    // Status lamp groups
    MeasStatusLightGroupBox->SetVisible(class1);
    MeasStatusLightGroupBox1->SetVisible(class2);
    MeasStatusLightGroupBox2->SetVisible(multi);
    // With a multi-element class neither branch runs, and the two report lamp groups keep the
    // visibility they had.
    if (class1) {
        ReportMeasStatusLightGroupBox->SetVisible(true);
        ReportMeasStatusLightGroupBox1->SetVisible(false);
    } else if (class2) {
        ReportMeasStatusLightGroupBox->SetVisible(false);
        ReportMeasStatusLightGroupBox1->SetVisible(true);
    }

    // List grid with its default rows
    ListMeasGrid->SetVisible(!multi);
    ListMeasGrid1->SetVisible(multi);
    TStringGrid* grid = multi ? ListMeasGrid1 : ListMeasGrid;
    QStringList names;
    if (class1) {
        // Item 0 of the mode group selects the DC names. Any other item, including no selection,
        // gives the rms names.
        bool dc = MeasMode->ItemIndex() == 0;
        names = {dc ? "Vdc" : "Vrms", dc ? "Idc" : "Irms", "P", "VA", "VHz", "PF", "VAR", "IHz"};
    } else {
        names = {"V", "I", "P", "VA", "VHz", "THDV", "PF", "VAR", "IHz", "THDI"};
    }
    ListItemCount = static_cast<int>(names.size());
    // Row 0 is the heading, hence one row more than there are names: 8 names on class 1 make 9
    // rows, 10 names on the others make 11. The loop below reads the zero-based list at row - 1.
    grid->SetRowCount(ListItemCount + 1);
    for (int row = 1; row <= ListItemCount; ++row) {
        grid->SetCells(0, row, QString::number(row));
        grid->SetCells(1, row, names[row - 1]);
        if (multi)
            grid->SetCells(2, row, QStringLiteral("1"));
    }

    // Settings pages, tabs and trend page
    ArrangeClassTabs(QELPage->ActivePage() != TestReportTab);

    // Integration panel
    const int modeTop = multi ? 6 : 10;
    IntegMode->SetTop(modeTop);
    IntegFunc->SetTop(modeTop);
    IntegSetTimeBox->SetTop(modeTop);
    IntegTestTimeBox->SetTop(multi ? 90 : 100);
    IntegStateHeaderLab->SetTop(multi ? 110 : 124);
    IntegStateLab->SetTop(multi ? 110 : 124);
    // The element type is spelled out because the pointers are of different control classes, from
    // which a plain braced list could not deduce a common type.
    for (QWidget* control : std::initializer_list<QWidget*>{IntegElementRadioGroup, IntegDisplayElem,
                                                            IntegDisplay1Elem, IntegDisplay2Elem})
        control->setVisible(multi);
    // Both panels occupy the same rectangle, so only one of them may be visible at a time. The
    // layout starts with the first.
    Place(IntegMeasViewPanel, {0, 208, 572, 200});
    Place(IntegMeasViewPanel1, {0, 208, 572, 200});
    IntegMeasViewPanel->SetVisible(true);
    IntegMeasViewPanel1->SetVisible(false);
    // The mode chosen stays while the new class has it (Manual otherwise) until the recall sets it.
    const int integMode = IntegMode->ItemIndex();
    // The selected index has to be read before this, as the list is emptied and built anew to add
    // or drop the third mode.
    IntegMode->Items().Clear();
    IntegMode->Items().Add(QStringLiteral("Manual"));
    IntegMode->Items().Add(QStringLiteral("Standard"));
    if (!class1)
        IntegMode->Items().Add(QStringLiteral("Continuous"));
    // The count is checked after the list is rebuilt. Index 2 kept from class 2 fails 2 < 2 on
    // class 1 and becomes 0, while index 1 survives. An index of -1, no selection, also becomes 0.
    IntegMode->SetItemIndex(integMode >= 0 && integMode < IntegMode->Items().Count() ? integMode : 0);

    // Harmonics grid and charts
    SizeHarmonicsGrid(class1 ? kClassOneHarmonicRows : kHarmonicRows);

    // Element choosers
    for (QWidget* control : std::initializer_list<QWidget*>{GraphElementGroupBox, HarmSyncStepComboBox,
                                                            UpdateTimeOutSyncSetupComboBox,
                                                            RatioElementRadioGroup, ExtElementRadioGroup})
        control->setVisible(multi);
    // The charts start on element 1 (the titles below), and class 4 offers no element 2.
    GraphElementGroupBox->SetItemIndex(0);
    GraphElementGroupBox->RefreshItemStates();
    // The two-element family's element choosers offer elements 1 and 3 only.
    RatioElementRadioGroup->RefreshItemStates();
    ExtElementRadioGroup->RefreshItemStates();

    // Range groups, range skipping editors and analog output groups
    if (!class1) {
        // Class 2 uses the controls ending in 1 and the multi-element classes those ending in 2.
        // Class 1 skips the block and leaves these controls as they are.
        VoltRange1->SetVisible(class2);
        CurrentRange1->SetVisible(class2);
        VoltRange2->SetVisible(multi);
        CurrentRange2->SetVisible(multi);
        VoltRangeConfig1->SetVisible(class2);
        CurrentRangeConfig1->SetVisible(class2);
        VoltRangeConfig2->SetVisible(multi);
        CurrentRangeConfig2->SetVisible(multi);
    }
    LayoutRangeSkippingPanels();
    DACHGroupBox->SetVisible(!multi && !eEdition);
    DACHGroupBox1->SetVisible(multi);

    // Geometry of the element-numbered classes, or the designed one.
    Place(GraphGroupBox, multi ? Bounds{8, 25, 325, 32} : Bounds{8, 25, 575, 32});
    // Each alternative names Bounds because a bare braced list cannot be an operand of the
    // conditional operator.
    Place(VoltCurrentGraph, multi ? Bounds{24, 5, 140, 20} : Bounds{70, 5, 155, 20});
    Place(THDGraph, multi ? Bounds{206, 5, 100, 20} : Bounds{357, 5, 116, 20});
    Place(HarmOrderSetupEdit, multi ? Bounds{52, 68, 36, 24} : Bounds{80, 68, 57, 24});
    // One rectangle is enough here: this box is shown on the multi-element classes only, as set in
    // the element chooser loop above.
    Place(HarmSyncStepComboBox, {138, 68, 54, 24});
    Place(UpdateTimeOutSetup, multi ? Bounds{10, 95, 223, 45} : Bounds{10, 95, 321, 45});
    Place(UpdateTimeOutSyncSetupComboBox, {258, 114, 54, 24});
    Place(RatioVTCheck, multi ? Bounds{182, 32, 38, 20} : Bounds{30, 32, 60, 20});
    Place(RatioVTEdit, multi ? Bounds{224, 32, 71, 24} : Bounds{96, 32, 71, 24});
    Place(RatioCTCheck, multi ? Bounds{318, 32, 38, 20} : Bounds{222, 32, 60, 20});
    Place(RatioCTEdit, multi ? Bounds{360, 32, 71, 24} : Bounds{290, 32, 71, 24});
    Place(RatioSFCheck, multi ? Bounds{454, 32, 38, 20} : Bounds{414, 32, 60, 20});
    Place(RatioSFEdit, multi ? Bounds{496, 32, 71, 24} : Bounds{480, 32, 71, 24});
    Place(Ext1Edit, multi ? Bounds{486, 20, 71, 24} : Bounds{390, 20, 71, 24});
    Place(Ext2Edit, multi ? Bounds{486, 54, 71, 24} : Bounds{390, 54, 71, 24});
    Place(HarmPFEdit, {28, 28, 50, 21});
    Place(HarmFreqVEdit, {130, 28, 75, 21});
    Place(HarmTHDVEdit, {260, 28, 62, 21});
    Place(HarmFreqIEdit, {370, 28, 75, 21});
    Place(HarmTHDIEdit, {498, 28, 62, 21});

    // Element titles
    if (multi) {
        HarmElementGroupBox->SetCaption(QStringLiteral("Element:1"));
        VoltChart->SetTitle(QStringLiteral("Voltage_1"));
        CurrentChart->SetTitle(QStringLiteral("Current_1"));
        HarmonicsVChart->SetTitle(QStringLiteral("Harmonics Voltage_1"));
        HarmonicsIChart->SetTitle(QStringLiteral("Harmonics Current_1"));
        TrendChart->SetTitle(QStringLiteral("Voltage_1"));
        // The second chart of each pair shows element 3 on class 4, which has no element 2, and
        // element 2 otherwise. Class 4 thus gets "Voltage_3" and class 3 "Voltage_2".
        QString second = ModelClass == 4 ? QStringLiteral("_3") : QStringLiteral("_2");
        VoltChart1->SetTitle("Voltage" + second);
        CurrentChart1->SetTitle("Current" + second);
        HarmonicsVChart1->SetTitle("Harmonics Voltage" + second);
        HarmonicsIChart1->SetTitle("Harmonics Current" + second);
    }

    // The E edition has no external sensors, ratios, external or analog output settings.
    for (QWidget* control : std::initializer_list<QWidget*>{
             MeasVTStatusLab, MeasCTStatusLab1, MeasSFStatusLab, ReportMeasVTStatusLab,
             ReportMeasCTStatusLab1, ReportMeasSFStatusLab, ReportMeasExtStatusLab, Ext1Range, Ext2Range,
             Ext1RangeConfigGroupBox, Ext2RangeConfigGroupBox, RatioGroupBox, ExternalGroupBox, DAGroupBox,
             TestReportExt1Range, TestReportExt2Range, TestReportExtSetupGroupBox, TestReportRatioGroupBox})
        control->setVisible(!eEdition);
    QString skipping = eEdition ? QStringLiteral("Voltage / Current Range Skipping Config")
                                : QStringLiteral("Voltage / Current / External Range Skipping Config");
    VAExtConfigCheckBox->SetCaption(skipping);
    TestReportVAExtConfigCheckBox->SetCaption(skipping);
    // The designed tops are put back for every other model, because an E edition connected earlier
    // has overwritten them. Both members start at 0 and must have been stored before this runs.
    DisplayGroupBox1->SetTop(eEdition ? 94 : m_designedDisplayGroupTop);
    TestReportDisplayGroupBox1->SetTop(eEdition ? 119 : m_designedReportDisplayGroupTop);

    // Repaint the status group of the page shown
    TGroupBox* measureGroup =
        class1 ? MeasStatusLightGroupBox : (class2 ? MeasStatusLightGroupBox1 : MeasStatusLightGroupBox2);
    TGroupBox* reportGroup = class1 ? ReportMeasStatusLightGroupBox : ReportMeasStatusLightGroupBox1;
    if (QELPage->ActivePage() == MeasureTab)
        measureGroup->Repaint();
    else if (QELPage->ActivePage() == TestReportTab)
        reportGroup->Repaint();

    // The lists are filled before an entry is selected, since the index from SentDisplayPage()
    // refers to the new contents.
    FillAllDisplayPageItems();
    (class1 ? DisplayPage : DisplayPage1)->SetItemIndex(SentDisplayPage());
}

// `rows` counts data rows without the heading. Both the start-up and the model layout come through
// here, which keeps the grid and the two chart axes at the same size.
void TQELForm::SizeHarmonicsGrid(int rows)
{
    HarmonicsGrid->SetRowCount(rows + 1);
    // Rows that a smaller grid dropped come back without their order: every row gets it again.
    HarmonicsGrid->SetCells(0, 1, QStringLiteral("Total"));
    // The total takes row 1, so orders run one behind the row number: with 14 rows the last label
    // is 13, with 51 rows it is 50.
    for (int row = 2; row <= rows; ++row)
        HarmonicsGrid->SetCells(0, row, QString::number(row - 1));
    // The data columns: voltage, its distortion, current, its distortion.
    HarmonicsGrid->ClearCells(1, 4, 1, rows);
    HarmonicsVChart->BottomAxis()->SetMaximum(rows);
    HarmonicsIChart->BottomAxis()->SetMaximum(rows);
}

// Without an active link only the caption is set and the status bar keeps its text.
void TQELForm::ShowConnectionSummary()
{
    SetCaption(QStringLiteral("Tessivar"));
    if (!ActiveLink)
        return;
    // All four values are collected whatever the link type. The active link turns them into its
    // own part of the line, so no test of the type is needed here.
    TLinkPanel panel{BaudRateIndex, LANIPAddressEdit->Text().toStdString(),
                     LANIPPortEdit->Text().toStdString(), GPIBAddress->Text().toStdString()};
    // VersionText already contains the word "Version:", so no label is put before it here.
    StatusBar->SetSimpleText("PC Software " + QString::fromStdString(VersionText) +
                             "  /  Model: " + QString::fromStdString(ModelName) +
                             QString::fromStdString(ActiveLink->SummaryPart(panel)) +
                             "  /  Serial No: " + QString::fromStdString(SerialNumber) +
                             "  /  FW Version: " + QString::fromStdString(FirmwareVersionText));
}
