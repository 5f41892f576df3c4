// Printing the test report and the history report: the title, the header grid, the result grid and
// the power chart (or the history picture) on one page, laid out in units of 1/600 inch.
#include "app/Qel.h"

#include <functional>
#include <stdexcept>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "platform/Charts.h"
#include "platform/Dialogs.h"
#include "platform/GridPrinter.h"
#include "platform/Printer.h"

namespace {

// The page's layout is given in the device units of a 600 dpi printer.
constexpr double kUnitsPerInch = 600;
constexpr double kTitleX = 1300;
constexpr double kTitleY = 100;
constexpr int kTitlePoints = 20;
constexpr double kPointsPerInch = 72;
// Header spaces of the grids, tenths of a millimetre.
constexpr double kHeaderGridSpace = 200;
constexpr double kResultGridSpace = 1500;
const QRectF kPictureRect(QPointF(400, 4700), QPointF(4400, 6700));
constexpr double kGridLeft = 400;
constexpr double kGridWidth = 4000;
constexpr double kHeaderRowHeight = 105;
constexpr double kResultRowHeight = 110;
constexpr int kGridPoints = 8;
// The part of the history picture that is printed.
constexpr int kHistoryPictureWidth = 988;
constexpr int kHistoryPictureHeight = 553;

QFont PageFont(int points, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(static_cast<int>(points / kPointsPerInch * kUnitsPerInch + 0.5));
    font.setBold(bold);
    return font;
}

// One page: title, the two grids and what `drawPicture` draws into the picture's rectangle. The page
// is drawn only when the printer took the job; a failure on the way aborts it, so no half document is
// left, and is shown.
void PrintReportPage(TQELForm& f, const TStringGrid& header, const TStringGrid& result,
                     const std::function<void(QPainter&, const QRectF&)>& drawPicture)
{
    QPrinter& printer = Printer();
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer)) {
        f.ShowWarning(QStringLiteral(" ''Printer'' Error! "));
        return;
    }
    try {
        const double scale = printer.resolution() / kUnitsPerInch;
        painter.scale(scale, scale);
        painter.setFont(PageFont(kTitlePoints, true));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(kTitleX, kTitleY, kUnitsPerInch * 6, kUnitsPerInch),
                         Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Standby Power Measurement"));
        TGridPrintLayout layout;
        layout.UnitsPerInch = kUnitsPerInch;
        layout.Left = kGridLeft;
        layout.Width = kGridWidth;
        layout.Font = PageFont(kGridPoints, false);
        layout.HeaderSpace = kHeaderGridSpace;
        layout.RowHeight = kHeaderRowHeight;
        PrintStringGrid(painter, header, layout);
        layout.HeaderSpace = kResultGridSpace;
        layout.RowHeight = kResultRowHeight;
        PrintStringGrid(painter, result, layout);
        drawPicture(painter, kPictureRect);
    } catch (const std::exception& error) {
        printer.abort();
        painter.end();
        f.ShowWarning(QString::fromLocal8Bit(error.what()));
        return;
    }
    if (!painter.end())
        f.ShowWarning(QStringLiteral(" ''Printer'' Error! "));
}

} // namespace

void TQELForm::TestReportPrintSetupbtnClick()
{
    if (!PrintDialog1->Execute())
        return;
    PrintReportPage(
        *this, *ReportResultConfigGrid1, *ReportResultMeasGrid1,
        [this](QPainter& painter, const QRectF& target) { ReportChart->RenderTo(painter, target); });
}

void TQELForm::HistoryReportPrintBtnClick()
{
    // The picture is taken before the dialog; with none loaded its place stays an empty frame. The
    // chart bitmap a result keeps is smaller than the printed part: the rest of it is white paper.
    QImage picture;
    const QPixmap shown = HistoryGraphImage->pixmap();
    if (!shown.isNull()) {
        picture = QImage(kHistoryPictureWidth, kHistoryPictureHeight, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter onPaper(&picture);
        onPaper.drawPixmap(0, 0, shown);
    }
    if (!PrintDialog1->Execute())
        return;
    PrintReportPage(*this, *HistoryReportResultConfigGrid, *HistoryReportResultMeasGrid,
                    [&picture](QPainter& painter, const QRectF& target) {
                        if (picture.isNull()) {
                            painter.setPen(QPen(Qt::black, 0));
                            painter.setBrush(Qt::NoBrush);
                            painter.drawRect(target);
                            return;
                        }
                        painter.drawImage(target, picture);
                    });
}
