// The limit grid of the test report: its editors and unit lists, the normalising of a typed limit,
// the limits read at Start and the judgement of a finished run.
#include "app/Qel.h"

#include "measure/ItemCodes.h"

namespace {

// Each unit column must stay directly to the right of its value column: the code below finds the
// unit cell as value column + 1.
constexpr int kMaxValueColumn = 2;
constexpr int kMaxUnitColumn = 3;
constexpr int kMinValueColumn = 4;
constexpr int kMinUnitColumn = 5;
constexpr int kVerdictColumn = 7;
// Row r of the result grids is row r + 29 of the whole report.
constexpr int kTempLimitRowOffset = 29;
// The Test Status cell of the result header grids.
constexpr int kStatusColumn = 3;
// The same row number holds in the whole report's grid, because the header part starts at its top;
// only the limit rows need an offset there.
constexpr int kStatusRow = 22;

// Marks a side without a limit, in the value cell as well as in the unit cell. Most comparisons
// with it are exact, so NormalizeReportLimitGrid rewrites other spellings to this one.
const QString kNoLimitText = QStringLiteral("n/a");

// The unit list of a limit row; class 2 adds the four largest prefixes to rows 1-3.
QStringList UnitListOf(int row, int modelClass)
{
    const bool large = modelClass == 2;
    // Puts "n/a" in front of the base units and, for class 2, the large prefixes behind them. Row
    // 2 then reads n/a, V, kV, MV, GV, TV, PV, EV, ZV, YV.
    auto prefixed = [large](std::initializer_list<const char*> base, QChar unit) {
        QStringList units{QStringLiteral("n/a")};
        for (const char* text : base)
            units << QString::fromLatin1(text);
        if (large)
            for (const char* prefix : {"P", "E", "Z", "Y"})
                units << QString::fromLatin1(prefix) + unit;
        return units;
    };
    switch (row) {
    case 1:
        return prefixed({"mW", "W", "kW", "MW", "GW", "TW"}, QLatin1Char('W'));
    case 2:
        // There is no mV in this list, and LimitUnitExponent refuses it for row 2 as well; the two
        // have to change together.
        return prefixed({"V", "kV", "MV", "GV", "TV"}, QLatin1Char('V'));
    case 3:
        return prefixed({"mA", "A", "kA", "MA", "GA", "TA"}, QLatin1Char('A'));
    case 4:
        return {QStringLiteral("n/a"), QStringLiteral("Hz")};
    case 8:
        return {QStringLiteral("n/a"), QStringLiteral("%")};
    case 9:
        return {QStringLiteral("n/a"), QStringLiteral("S")};
    // The empty entry is a real choice: it switches the limit on for a quantity without a unit,
    // since only "n/a" means no limit.
    default:
        return {QStringLiteral("n/a"), QString()};
    }
}

// The item code of limit rows 1-8 during a run (the first eight report items).
int RowItemCode(const TQELForm& f, int row) { return f.ListItemCodes[static_cast<std::size_t>(row)]; }

// The conversion error of the number reader, in the box the program shows errors in.
void ShowConversionError(const std::string& message)
{
    ShowMessageBox(QString::fromStdString(message), QStringLiteral("Tessivar"), MB_OK);
}

} // namespace

// Chooses the editor when a cell is opened: a list for the unit columns, a number editor for the
// value columns. Other columns keep the editor type passed in, except for column 0.
void TQELForm::ReportLimitGridGetEditorType(int ACol, int ARow, TEditorType& AEditor)
{
    switch (ACol) {
    case 0:
        AEditor = TEditorType::edNumeric;
        break;
    case kMaxValueColumn:
    case kMinValueColumn:
        AEditor = TEditorType::edFloat;
        break;
    case kMaxUnitColumn:
    case kMinUnitColumn:
        // The grid has one list for all its cells, so it is emptied first; otherwise the units of
        // the row opened before would still be offered. The heading row gets an empty list.
        ReportLimitGrid->ClearComboString();
        AEditor = TEditorType::edComboList;
        if (ARow >= 1)
            for (const QString& unit : UnitListOf(ARow, ModelClass))
                ReportLimitGrid->AddComboString(unit);
        ReportLimitGrid->AutoNumberCol(0);
        break;
    default:
        break;
    }
}

// A value cell stays locked while its unit is "n/a", so a unit has to be chosen first. Mind the
// parameters: the row comes before the column here, unlike in the other handlers of this grid.
void TQELForm::ReportLimitGridCanEditCell(int ARow, int ACol, bool& CanEdit)
{
    if (ARow < 1)
        return;
    switch (ACol) {
    case kMaxValueColumn:
        CanEdit = ReportLimitGrid->Cells(kMaxUnitColumn, ARow) != kNoLimitText;
        break;
    case kMinValueColumn:
        CanEdit = ReportLimitGrid->Cells(kMinUnitColumn, ARow) != kNoLimitText;
        break;
    case kMaxUnitColumn:
    case kMinUnitColumn:
        CanEdit = true;
        break;
    default:
        CanEdit = false;
        break;
    }
}

// A new unit always resets the value beside it, to "n/a" or to 0.0000. Going from W to kW
// therefore also drops a number already typed, instead of converting it.
void TQELForm::ReportLimitGridComboChange(int ACol, int ARow, int, const QString& ASelection)
{
    const QString value = ASelection == kNoLimitText ? kNoLimitText : QStringLiteral("0.0000");
    if (ACol == kMaxUnitColumn)
        ReportLimitGrid->SetCells(kMaxValueColumn, ARow, value);
    else if (ACol == kMinUnitColumn)
        ReportLimitGrid->SetCells(kMinValueColumn, ARow, value);
    // The choice is taken and the grid left.
    ReportLimitGrid->EndEdit(true);
    TestReportConfigTestReportPanel->SetFocus();
}

// Notes which limit is being typed, because the grid may stand on another cell by the time the
// text is normalised. At most one of Max and Min is set, and the mark lasts until
// NormalizeReportLimitGrid or the exit handler clears it.
void TQELForm::ReportLimitGridSetEditText(int ACol, int ARow, const QString&)
{
    if (ACol != kMaxValueColumn && ACol != kMinValueColumn)
        return;
    LimitEditPosition.Max = ACol == kMaxValueColumn;
    LimitEditPosition.Min = ACol == kMinValueColumn;
    LimitEditPosition.Row = ARow;
}

// Return in a value column marks the current cell just as typing does. The limit itself is
// normalised later, on the next click or on leaving the grid.
void TQELForm::ReportLimitGridKeyDown(int& Key)
{
    if (Key != VK_RETURN)
        return;
    const int column = ReportLimitGrid->Col();
    if (column != kMaxValueColumn && column != kMinValueColumn)
        return;
    LimitEditPosition.Max = column == kMaxValueColumn;
    LimitEditPosition.Min = column == kMinValueColumn;
    LimitEditPosition.Row = ReportLimitGrid->Row();
}

void TQELForm::ReportLimitGridClick() { NormalizeReportLimitGrid(); }

void TQELForm::ReportLimitGridExit()
{
    const int column = ReportLimitGrid->Col();
    // When the grid is left from another column the mark is dropped, and the call below then
    // returns at once.
    if (column != kMaxValueColumn && column != kMinValueColumn) {
        LimitEditPosition.Max = LimitEditPosition.Min = false;
    } else if ((column == kMaxValueColumn && LimitEditPosition.Max) ||
               (column == kMinValueColumn && LimitEditPosition.Min)) {
        // The marked column is still the current one, but the row may have moved on, so the
        // selection goes back to the row that was edited.
        ReportLimitGrid->SetRow(LimitEditPosition.Row);
    }
    NormalizeReportLimitGrid();
}

// Works on the marked cell, not on the selected one. With 1500 typed beside W in row 1, the unit
// becomes kW and the value 1.5, shown with four decimals.
void TQELForm::NormalizeReportLimitGrid()
{
    if (!LimitEditPosition.Max && !LimitEditPosition.Min)
        return;
    const int row = LimitEditPosition.Row;
    const int valueColumn = LimitEditPosition.Max ? kMaxValueColumn : kMinValueColumn;
    const int unitColumn = valueColumn + 1;
    auto clearMark = [this] {
        LimitEditPosition.Max = LimitEditPosition.Min = false;
        LimitEditPosition.Row = 0;
    };
    // A row outside the table, or a limit already switched off, has nothing to normalise, but the
    // mark must still go or each click would come back to it.
    if (row < 1 || row > kLimitRowCount || ReportLimitGrid->Cells(valueColumn, row) == kNoLimitText) {
        clearMark();
        return;
    }
    // A typed "n/a" means no limit, as the unit list's "n/a" does.
    if (ReportLimitGrid->Cells(valueColumn, row).trimmed().compare(kNoLimitText, Qt::CaseInsensitive) == 0) {
        ReportLimitGrid->SetCells(valueColumn, row, kNoLimitText);
        ReportLimitGrid->SetCells(unitColumn, row, kNoLimitText);
        clearMark();
        return;
    }
    const std::string text = NormalizeDecimalText(ReportLimitGrid->Cells(valueColumn, row).toStdString());
    LimitNumber number = ReadLimitNumber(text);
    if (!number.Value) {
        // The cell keeps its text and the mark stays: the next click or leaving tries again.
        ShowConversionError(number.Error);
        return;
    }
    NormalizedLimit limit =
        NormalizeLimit(row, *number.Value, ReportLimitGrid->Cells(unitColumn, row).toStdString());
    // The format has to be set before SetFloats writes the number. A value of 1000 or more outside
    // the THD row brings no decimals, and the grid then keeps the format it had.
    if (limit.Decimals)
        ReportLimitGrid->SetFloatFormat(QString::fromStdString(FloatFormatOf(*limit.Decimals)));
    // Unit and value are written together, since a scaled number beside the old unit would be a
    // different limit.
    ReportLimitGrid->SetCells(unitColumn, row, QString::fromStdString(limit.Unit));
    ReportLimitGrid->SetFloats(valueColumn, row, limit.Value);
    clearMark();
}

// Tries each limit whose unit is not "n/a" and stops at the first one that is no number, after
// showing the error. Changes nothing in the grid or in the stored limits.
bool TQELForm::CheckReportLimits()
{
    for (int row = 1; row <= kLimitRowCount; ++row) {
        for (int column : {kMaxValueColumn, kMinValueColumn}) {
            if (ReportLimitGrid->Cells(column + 1, row) == kNoLimitText)
                continue;
            LimitNumber number = ReadLimitNumber(ReportLimitGrid->Cells(column, row).toStdString());
            if (!number.Value) {
                ShowConversionError(number.Error);
                return false;
            }
        }
    }
    return true;
}

// Moves the limits from the grid into the statistics that JudgeReportResult reads. Number and
// prefix are kept apart: 2.5 with kW is stored as 2.5 with exponent 3.
void TQELForm::ReadReportLimits()
{
    for (int row = 1; row <= kLimitRowCount; ++row) {
        // Starts at 0 for each row but is shared by its two sides: if the maximum is in kW and the
        // minimum's unit is not known to the row, the minimum also gets 3.
        int exponent = 0;
        for (int side = 0; side < 2; ++side) {
            const int valueColumn = side == 0 ? kMaxValueColumn : kMinValueColumn;
            const std::string unit = ReportLimitGrid->Cells(valueColumn + 1, row).toStdString();
            // A side without a limit leaves the stored limit as it was. JudgeReportResult looks at
            // the grid before it uses one, so an old number does not count.
            if (unit == kNoLimit)
                continue;
            // A unit the row does not know keeps the exponent so far in the row.
            if (std::optional<int> e = LimitUnitExponent(row, unit))
                exponent = *e;
            // Text that is no number becomes 0 here without a message; CheckReportLimits is the
            // one that reports it.
            const double value =
                ReadLimitNumber(ReportLimitGrid->Cells(valueColumn, row).toStdString()).Value.value_or(0);
            // The interval has no item code and no prefixes, so its limits go to ReportInterval
            // without an exponent.
            if (row == kIntervalRow) {
                (side == 0 ? ReportInterval.MaxLimit : ReportInterval.MinLimit) = value;
                continue;
            }
            const int code = RowItemCode(*this, row);
            // Generic because the two classes keep their statistics in different types. A code
            // outside the table stores nothing.
            auto store = [&](auto& stats) {
                if (code < 0 || code >= static_cast<int>(stats.MaxLimit.size()))
                    return;
                const auto c = static_cast<std::size_t>(code);
                (side == 0 ? stats.MaxLimitExp : stats.MinLimitExp)[c] = exponent;
                (side == 0 ? stats.MaxLimit : stats.MinLimit)[c] = value;
            };
            if (ModelClass == 1)
                store(ReportStats);
            else
                store(ReportStats2);
        }
    }
}

// Judges each row from the stored readings and limits, writes the verdict into both result grids
// and the whole report, and then derives the Test Status from the verdicts.
void TQELForm::JudgeReportResult()
{
    int passCount = 0;
    int notApplicable = 0;
    for (int row = 1; row <= kLimitRowCount; ++row) {
        LimitRowJudgement judged;
        // The value cells decide here, while ReadReportLimits goes by the unit cells. This works
        // because the unit list and the normaliser set both cells to "n/a" together.
        const bool hasMax = ReportLimitGrid->Cells(kMaxValueColumn, row) != kNoLimitText;
        const bool hasMin = ReportLimitGrid->Cells(kMinValueColumn, row) != kNoLimitText;
        if (row == kIntervalRow) {
            judged.Value = {ReportInterval.Mean, 0};
            judged.Maximum = {ReportInterval.Max, 0};
            judged.Minimum = {ReportInterval.Min, 0};
            if (hasMax)
                judged.MaxLimit = PrefixedValue{ReportInterval.MaxLimit, 0};
            if (hasMin)
                judged.MinLimit = PrefixedValue{ReportInterval.MinLimit, 0};
        } else {
            const int code = RowItemCode(*this, row);
            // Two indices are needed: the readings are found by a store index that depends on the
            // class, the limits by the item code itself.
            const int index = ItemStoreIndex(ModelClass, code);
            auto take = [&](auto& store, auto& stats) {
                // If either index is out of range, the row is left without limits, and
                // JudgeLimitRow then gives "n/a" even though the grid shows a limit.
                if (index < 0 || code < 0 || static_cast<std::size_t>(index) >= store.ItemValue.size() ||
                    static_cast<std::size_t>(code) >= stats.MaxLimit.size())
                    return;
                const auto i = static_cast<std::size_t>(index);
                const auto c = static_cast<std::size_t>(code);
                judged.Value = {store.ItemValue[i], store.ItemExp[i]};
                judged.Maximum = {store.ItemMax[i], store.ItemMaxExp[i]};
                judged.Minimum = {store.ItemMin[i], store.ItemMinExp[i]};
                if (hasMax)
                    judged.MaxLimit = PrefixedValue{stats.MaxLimit[c], stats.MaxLimitExp[c]};
                if (hasMin)
                    judged.MinLimit = PrefixedValue{stats.MinLimit[c], stats.MinLimitExp[c]};
            };
            if (ModelClass == 1)
                take(ItemStore, ReportStats);
            else
                take(ItemStore2, ReportStats2);
        }
        const Verdict verdict = (hasMax || hasMin) ? JudgeLimitRow(judged) : Verdict::NotApplicable;
        notApplicable += verdict == Verdict::NotApplicable;
        const std::string_view text = VerdictText(verdict);
        const QString cell = QString::fromLatin1(text.data(), static_cast<int>(text.size()));
        ReportResultMeasGrid->SetCells(kVerdictColumn, row, cell);
        ReportResultMeasGrid1->SetCells(kVerdictColumn, row, cell);
        TestReportTempGrid->SetCells(kVerdictColumn, row + kTempLimitRowOffset, cell);
    }
    // Passes are counted from the text just written, so this word must stay the same as the one
    // VerdictText returns.
    for (int row = 1; row <= kLimitRowCount; ++row)
        passCount += ReportResultMeasGrid->Cells(kVerdictColumn, row) == QLatin1String("Pass");
    // With nine rows, four passes and five "n/a" make nine and the test passes; one failed row
    // leaves eight and it fails.
    const std::string_view status = TestStatusText(passCount, notApplicable);
    ReportResultConfigGrid->SetCells(kStatusColumn, kStatusRow,
                                     QString::fromLatin1(status.data(), static_cast<int>(status.size())));
    TestReportTempGrid->SetCells(kStatusColumn, kStatusRow,
                                 ReportResultConfigGrid->Cells(kStatusColumn, kStatusRow));
    ReportResultConfigGrid1->SetCells(kStatusColumn, kStatusRow,
                                      ReportResultConfigGrid->Cells(kStatusColumn, kStatusRow));
}
