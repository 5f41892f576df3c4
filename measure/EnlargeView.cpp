// The enlarge view: four item boxes with the present value, maximum and
// minimum of list rows 1 to 4 in large digits.
#include "app/Qel.h"

#include "measure/ItemCodes.h"
#include "platform/Indicators.h"

namespace {

// Joins box number and part to the widget name: box 2 with "MaxLab" gives "Item2MaxLab".
QString BoxName(int box, const char* part) { return QString("Item%1%2").arg(box).arg(part); }

} // namespace

// Creates the widgets of all four boxes and stores them in ItemBoxes, which UpdateItemBoxes and
// ShowItemBoxValues index by list row. It must run before either of them.
void TQELForm::BuildEnlargeBoxes()
{
    // Entry 0 is a filler, as boxes count from 1. Boxes 1 and 2 form the left column, 3 and 4 the
    // right; a box of width 280 at 8 ends at 288, 8 short of the next column.
    const int lefts[] = {0, 8, 8, 296, 296};
    const int tops[] = {0, 12, 228, 12, 228};
    for (int n = 1; n <= 4; ++n) {
        TItemBox& item = ItemBoxes[n];
        // Returns a temporary byte array, so the pointer from constData is valid only during the
        // constructor call it is passed to.
        auto name = [n](const char* part) { return BoxName(n, part).toLatin1(); };
        item.Box = new TGroupBox(EnlargePanel, name("Box").constData());
        item.Box->SetBounds(lefts[n], tops[n], 280, 190);
        item.Box->setAlignment(Qt::AlignHCenter);
        item.Box->SetFontColor(clLime);
        item.MainPanel = new TPanel(item.Box, name("MainPanel").constData());
        item.MainPanel->SetBounds(6, 20, 268, 98);
        item.MainPanel->SetColor(clBlack);
        item.MainLab = new TVrLabel(item.MainPanel, name("MainLab").constData(), 72, clYellow);
        item.MainLab->SetBounds(2, 2, 214, 94);
        item.MainUnitLab = new TLabel(item.MainPanel, name("MainUnitLab").constData());
        item.MainUnitLab->SetBounds(218, 60, 48, 30);
        item.MainUnitLab->SetFontColor(clYellow);
        item.MainUnitLab->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        QFont unit(QStringLiteral("Tahoma"));
        unit.setBold(true);
        unit.setPixelSize(19);
        item.MainUnitLab->setFont(unit);
        const char* kinds[] = {"Max", "Min"};
        for (int k = 0; k < 2; ++k) {
            std::string kind = kinds[k];
            auto* box = new TGroupBox(item.Box, name((kind + "Box").c_str()).constData());
            // The two small boxes start at 6 and 142; with a width of 132 the first ends at 138.
            box->SetBounds(6 + k * 136, 122, 132, 62);
            box->SetCaption(QString::fromStdString(kind));
            box->SetFontColor(clLime);
            auto* digits = new TVrLabel(box, name((kind + "Lab").c_str()).constData(), 29, clYellow);
            digits->SetBounds(4, 16, 88, 40);
            auto* unitLabel = new TLabel(box, name((kind + "UnitLab").c_str()).constData());
            unitLabel->SetBounds(94, 36, 36, 18);
            unitLabel->SetFontColor(clYellow);
            QFont small = unit;
            small.setPixelSize(13);
            unitLabel->setFont(small);
            (k == 0 ? item.MaxBox : item.MinBox) = box;
            (k == 0 ? item.MaxLab : item.MinLab) = digits;
            (k == 0 ? item.MaxUnitLab : item.MinUnitLab) = unitLabel;
        }
    }
    // Starting captions, which stand until UpdateItemBoxes builds them from the list grid.
    ItemBoxes[1].Box->SetCaption(QStringLiteral("Item1-Vrms"));
    ItemBoxes[2].Box->SetCaption(QStringLiteral("Item2-Irms"));
    ItemBoxes[3].Box->SetCaption(QStringLiteral("Item3-P"));
    ItemBoxes[4].Box->SetCaption(QStringLiteral("Item4-VA"));
}

// Renews caption and units after a list row changed and puts dashes in place of the old readings;
// ShowItemBoxValues brings the next ones. Box 0 means all four, 1 to 4 just that box, and other
// numbers do nothing.
void TQELForm::UpdateItemBoxes(int box)
{
    if (box < 0 || box > 4)
        return;
    const bool multi = ModelClass >= 3;
    TStringGrid* grid = multi ? ListMeasGrid1 : ListMeasGrid;
    for (int n = (box == 0 ? 1 : box); n <= (box == 0 ? 4 : box); ++n) {
        TItemBox& item = ItemBoxes[n];
        if (n > ListItemCount) {
            // Boxes 2 to 4 without a list row.
            if (n == 1)
                continue;
            item.Box->SetCaption(QString("Item%1").arg(n));
            item.Box->SetVisible(false);
            item.Box->SetEnabled(false);
            for (TVrLabel* digits : {item.MainLab, item.MaxLab, item.MinLab})
                digits->SetCaption(QStringLiteral("------"));
            for (TLabel* unit : {item.MainUnitLab, item.MaxUnitLab, item.MinUnitLab})
                unit->SetCaption(QStringLiteral("--"));
            continue;
        }
        int code = ListItemCodes[n];
        QString unit =
            QString::fromLatin1(ItemUnit(ModelClass, code, CurrentInput()).data(),
                                static_cast<int>(ItemUnit(ModelClass, code, CurrentInput()).size()));
        // The caption follows the grid cells, so these must be written first: row 2 with "Irms"
        // reads "Item2-Irms", and on classes 3-4 cells "P" and "1" give "Item2-P-1".
        QString caption = QString("Item%1-").arg(n) + grid->Cells(1, n);
        if (multi)
            caption += "-" + grid->Cells(2, n);
        item.Box->SetCaption(caption);
        for (TVrLabel* digits : {item.MainLab, item.MaxLab, item.MinLab})
            digits->SetCaption(QStringLiteral("------"));
        for (TLabel* unitLabel : {item.MainUnitLab, item.MaxUnitLab, item.MinUnitLab})
            unitLabel->SetCaption(unit);
        // Box 1 is left out because it is never hidden above, even with an empty list.
        if (n > 1) {
            item.Box->SetVisible(true);
            item.Box->SetEnabled(true);
        }
    }
}

// Copies the readings from the list grid into the boxes, so the grid must be filled before. Rows
// beyond ListItemCount are skipped.
void TQELForm::ShowItemBoxValues()
{
    const bool multi = ModelClass >= 3;
    TStringGrid* grid = multi ? ListMeasGrid1 : ListMeasGrid;
    // Classes 3-4 have an element column after the name, which moves present value, maximum and
    // minimum from columns 2-4 to 3-5.
    const int first = multi ? 3 : 2;
    for (int n = 1; n <= 4 && n <= ListItemCount; ++n) {
        TItemBox& item = ItemBoxes[n];
        TVrLabel* digits[] = {item.MainLab, item.MaxLab, item.MinLab};
        TLabel* units[] = {item.MainUnitLab, item.MaxUnitLab, item.MinUnitLab};
        for (int k = 0; k < 3; ++k) {
            // A cell holds number and unit in one text, split at the last blank: "230.1 V" gives
            // "230.1" and "V". Trimming first keeps a trailing blank from being taken for the
            // separator. Without a blank the whole text goes to the digits and the unit is
            // cleared.
            QString text = grid->Cells(first + k, n).trimmed();
            int blank = text.lastIndexOf(' ');
            digits[k]->SetCaption(blank < 0 ? text : text.left(blank));
            units[k]->SetCaption(blank < 0 ? QString() : text.mid(blank + 1));
        }
    }
}
