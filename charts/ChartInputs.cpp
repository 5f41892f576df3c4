// What the charts read of the value store and the settings caches, in one place.
#include "app/Qel.h"

#include "charts/ChartElements.h"

namespace {

// A named object, because ChartValueText returns a reference and a temporary would be gone before
// the caller reads it.
const std::string kNoText;

template <class Store>
bool Holds(const Store& store, int slot)
{
    // Slot s lies at index s + 1, so a store of 10 entries holds slots 0 to 8 and entry 0 is never
    // reached from here. The sign is tested first, since a negative slot cast to size_t would
    // become a huge index.
    return slot >= 0 && static_cast<size_t>(slot) + 1 < store.size();
}

} // namespace

const std::string& TQELForm::ChartValueText(int slot) const
{
    if (ModelClass == 1)
        return Holds(ItemStore.ItemValueText, slot) ? ItemStore.ItemValueText[static_cast<size_t>(slot) + 1]
                                                    : kNoText;
    return Holds(ItemStore2.ItemValueText, slot) ? ItemStore2.ItemValueText[static_cast<size_t>(slot) + 1]
                                                 : kNoText;
}

double TQELForm::ChartItemValue(int slot) const
{
    if (ModelClass == 1)
        return Holds(ItemStore.ItemValue, slot) ? ItemStore.ItemValue[static_cast<size_t>(slot) + 1] : 0.0;
    return Holds(ItemStore2.ItemValue, slot) ? ItemStore2.ItemValue[static_cast<size_t>(slot) + 1] : 0.0;
}

int TQELForm::ChartItemExp(int slot) const
{
    if (ModelClass == 1)
        return Holds(ItemStore.ItemExp, slot) ? ItemStore.ItemExp[static_cast<size_t>(slot) + 1] : 0;
    return Holds(ItemStore2.ItemExp, slot) ? ItemStore2.ItemExp[static_cast<size_t>(slot) + 1] : 0;
}

int TQELForm::ChartThdFormula() const
{
    // A setting without an entry counts as formula 0.
    const int* formula = SettingEntry(Setting::SentThdMode);
    return formula != nullptr ? *formula : 0;
}

int TQELForm::ChartElement() const
{
    // Classes 1 and 2 have one element, so the chooser is not read there.
    return ModelClass >= 3 ? ChartElementOf(GraphElementGroupBox->ItemIndex()) : 0;
}
