// The rows of the status strips on the Measure page and the test report result page. The
// labels come from the builders of the settings they show; their places are set here, in one
// table per strip, so that no two builders place labels over each other.
#include "app/Qel.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include <QFontMetrics>

#include "platform/Indicators.h"

namespace {

// Positions existing labels in rows inside five group boxes, from tables of labels and widths
// written out at the calls. ArrangeStatusStrips hands each table to PlaceRows, which goes through
// it from left to right and top to bottom and sets the labels' bounds. The widths are minimums, so
// a longer text pushes the rest of its row to the right. Nothing is kept between calls: a text or
// font changed later moves no label until the layout runs again.
constexpr int kRowTop = 16;
// One more than kLabelHeight, which leaves a free pixel between rows: the first row covers 16 to
// 31 and the second starts at 33.
constexpr int kRowHeight = 17;
constexpr int kGap = 4;
constexpr int kLabelHeight = 16;

// The label is borrowed, and the width is a minimum in pixels.
struct Field {
    TLabel* Label;
    int Width; // room for the longest text the setters write
};
using Row = std::vector<Field>;

// Places the rows from `left`, each field as wide as its room or its present text, and makes
// the strip tall enough for them.
void PlaceRows(TGroupBox* strip, int left, std::initializer_list<Row> rows)
{
    int top = kRowTop;
    for (const Row& row : rows) {
        int x = left;
        for (const Field& field : row) {
            // A null label takes neither room nor gap, so the fields after it close up.
            if (!field.Label)
                continue;
            QFontMetrics metrics(field.Label->font());
            // The text is measured in the label's own font, so the font must be set before. With
            // room for 34 and a text 40 pixels wide, the label gets 42 and the next one starts 46
            // further on.
            int width = std::max(field.Width, metrics.horizontalAdvance(field.Label->Caption()) + 2);
            field.Label->SetBounds(x, top, width, kLabelHeight);
            x += width + kGap;
        }
        // The step is fixed, so an empty row still keeps its place.
        top += kRowHeight;
    }
    // The strip only grows. Four rows end at 16 + 4 * 17 = 84, which asks for a height of at least
    // 88.
    strip->SetHeight(std::max(strip->Height(), top + 4));
}

} // namespace

void TQELForm::ArrangeStatusStrips()
{
    constexpr int kMode = 58, kCF = 34, kExt = 32, kSync = 44, kHrm = 38, kFilterPart = 14, kUpdate = 74,
                  kAvg = 46, kMaxHold = 54, kRatio = 18, kLamp = 28, kDigit = 12, kInteg = 60;
    // The three strips below share the left edge taken from this one LED, which must have its
    // place before this runs.
    const int ledLeft = MeasStatusLed->Left() + MeasStatusLed->Width() + 8;

    PlaceRows(MeasStatusLightGroupBox, ledLeft,
              {{{MeasMeasModeStatusLab, kMode}, {MeasFilterStatusLab, kMode}, {MeasCFStatusLab, kCF}},
               {{MeasPTStatusLab, kRatio},
                {MeasCTStatusLab, kRatio},
                {MeasAvgStatusLab, kAvg},
                {MeasMaxHoldStatusLab, kMaxHold}},
               {{MeasPVStatusLab, kLamp}, {MeasPIStatusLab, kLamp}},
               {{MeasIntegStatusLab, kInteg}}});
    PlaceRows(MeasStatusLightGroupBox1, ledLeft,
              {{{MeasMeasModeStatusLab1, kMode}, {MeasCFStatusLab1, kCF}, {MeasExtStatusLab, kExt}},
               {{MeasSyncStatusLab, kSync},
                {MeasHrmStatusLab, kHrm},
                {MeasLFStatusLab, kFilterPart},
                {MeasFFStatusLab, kFilterPart}},
               {{MeasUpdateStatusLab, kUpdate}, {MeasAvgStatusLab1, kAvg}},
               {{MeasVTStatusLab, kRatio},
                {MeasCTStatusLab1, kRatio},
                {MeasSFStatusLab, kRatio},
                {MeasMaxHoldStatusLab1, kMaxHold}},
               {{MeasPVStatusLab1, kLamp}, {MeasPIStatusLab1, kLamp}},
               {{MeasIntegStatusLab1, kInteg}}});
    // The digit arrays are read from index 1 to 3. The first row needs 2 * 28 + 6 * 12 and seven
    // gaps of 4, 156 pixels, while its texts fit their room.
    PlaceRows(MeasStatusLightGroupBox2, ledLeft,
              {{{MeasPVStatusLab2, kLamp},
                {MeasPVnStatusLab[1], kDigit},
                {MeasPVnStatusLab[2], kDigit},
                {MeasPVnStatusLab[3], kDigit},
                {MeasPIStatusLab2, kLamp},
                {MeasPInStatusLab[1], kDigit},
                {MeasPInStatusLab[2], kDigit},
                {MeasPInStatusLab[3], kDigit}},
               {{MeasMeasModeStatusLab2, kMode}, {MeasCFStatusLab2, kCF}, {MeasExtStatusLab1, kExt}},
               {{MeasSyncStatusLab1, kSync},
                {MeasHrmStatusLab1, kHrm},
                {MeasLFStatusLab1, kFilterPart},
                {MeasFFStatusLab1, kFilterPart}},
               {{MeasUpdateStatusLab1, kUpdate}, {MeasAvgStatusLab2, kAvg}},
               {{MeasScalingStatusLab, kAvg}, {MeasMaxHoldStatusLab2, kMaxHold}},
               {{MeasIntegStatusLab2, kInteg}}});

    constexpr int kReportLeft = 10;
    PlaceRows(ReportMeasStatusLightGroupBox, kReportLeft,
              {{{ReportMeasMeasModeStatusLab, kMode},
                {ReportMeasFilterStatusLab, kMode},
                {ReportMeasCFStatusLab, kCF}},
               {{ReportMeasPTStatusLab, kRatio},
                {ReportMeasCTStatusLab, kRatio},
                {ReportMeasAvgStatusLab, kAvg},
                {ReportMeasMaxHoldStatusLab, kMaxHold}},
               {{ReportMeasPVStatusLab, kLamp}, {ReportMeasPIStatusLab, kLamp}}});
    PlaceRows(ReportMeasStatusLightGroupBox1, kReportLeft,
              {{{ReportMeasMeasModeStatusLab1, kMode},
                {ReportMeasCFStatusLab1, kCF},
                {ReportMeasExtStatusLab, kExt}},
               {{ReportMeasSyncStatusLab, kSync},
                {ReportMeasHrmStatusLab, kHrm},
                {ReportMeasLFStatusLab, kFilterPart},
                {ReportMeasFFStatusLab, kFilterPart},
                {ReportMeasVTStatusLab, kRatio},
                {ReportMeasCTStatusLab1, kRatio},
                {ReportMeasSFStatusLab, kRatio}},
               {{ReportMeasUpdateStatusLab, kUpdate},
                {ReportMeasAvgStatusLab1, kAvg},
                {ReportMeasMaxHoldStatusLab1, kMaxHold}},
               {{ReportMeasPVStatusLab1, kLamp}, {ReportMeasPIStatusLab1, kLamp}}});
}
