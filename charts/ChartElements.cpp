// Which element each chart shows.
#include "charts/ChartElements.h"

int ChartElementOf(int itemIndex) { return itemIndex >= 0 && itemIndex < kChartElementCount ? itemIndex : 0; }

int PartnerElement(int modelClass, int element)
{
    // In class 4, element 0 gives 1, moved on to 2; element 2 gives 3, which wraps to 0.
    int partner = ChartElementOf(element) + 1;
    if (modelClass == 4 && partner == 1)
        partner = 2;
    return partner >= kChartElementCount ? 0 : partner;
}
