// What the charts read of the value store and the settings caches, in one place.
#include "app/Qel.h"

#include "charts/ChartElements.h"

namespace {

const std::string kNoText;

template <class Store>
bool Holds(const Store& store, int slot)
{
    return slot >= 0 && static_cast<size_t>(slot) + 1 < store.size();
}

} // namespace

const std::string& TQELForm::ChartValueText(int slot) const
{
    if (ModelClass == 1)
        return Holds(ItemValueText, slot) ? ItemValueText[static_cast<size_t>(slot) + 1] : kNoText;
    return Holds(ItemValueText2, slot) ? ItemValueText2[static_cast<size_t>(slot) + 1] : kNoText;
}

double TQELForm::ChartItemValue(int slot) const
{
    if (ModelClass == 1)
        return Holds(ItemValue, slot) ? ItemValue[static_cast<size_t>(slot) + 1] : 0.0;
    return Holds(ItemValue2, slot) ? ItemValue2[static_cast<size_t>(slot) + 1] : 0.0;
}

int TQELForm::ChartItemExp(int slot) const
{
    if (ModelClass == 1)
        return Holds(ItemExp, slot) ? ItemExp[static_cast<size_t>(slot) + 1] : 0;
    return Holds(ItemExp2, slot) ? ItemExp2[static_cast<size_t>(slot) + 1] : 0;
}

int TQELForm::ChartThdFormula() const
{
    // The harmonics formula slot of the connected class group's cache.
    switch (ModelClass) {
    case 1:
        return SentSettings1[9];
    case 2:
        return SentSettings2[11];
    default:
        return SentSettings34[11];
    }
}

int TQELForm::ChartElement() const
{
    return ModelClass >= 3 ? ChartElementOf(GraphElementGroupBox->ItemIndex()) : 0;
}
