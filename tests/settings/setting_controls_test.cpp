// The twin table over the built window of every model class: each settings control finds its own
// twin through the lookup, no twin serves two controls, and every input control of a test report
// settings page is the twin of a copied row of its class group.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "link/Identification.h"
#include "settings/SettingControls.h"
#include "support/FormFixture.h"

namespace {

std::string NameOf(const QWidget* control)
{
    return control != nullptr ? control->objectName().toStdString() : "<none>";
}

// The run-time type decides, and derived classes count as well; panels, labels and other children
// match none of the four casts and so need no row in the table.
bool IsInputControl(QWidget* control)
{
    return dynamic_cast<TRadioGroup*>(control) != nullptr || dynamic_cast<TCheckBox*>(control) != nullptr ||
           dynamic_cast<TEdit*>(control) != nullptr || dynamic_cast<TComboBox*>(control) != nullptr;
}

class TwinTable : public FormTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The lookup result is dereferenced unchecked, so each parameter has to be a name
        // LookupModel knows. Class and name are set before ApplyModelLayout, which takes no model
        // argument.
        form->ModelClass = LookupModel(GetParam())->ModelClass;
        form->ModelName = GetParam();
        form->ApplyModelLayout();
    }
};

TEST_P(TwinTable, EveryControlFindsItsOwnTwinAndNoTwinServesTwo)
{
    // Maps each twin to the first control that claimed it. emplace does not overwrite, so on a
    // second claim at->second still names the first owner.
    std::map<const QWidget*, std::string> mainOfTwin;
    for (const SettingControl& row : SettingControls()) {
        if (row.Pair.Main == nullptr)
            continue;
        QWidget* main = row.Pair.Main(*form);
        ASSERT_NE(main, nullptr);
        QWidget* twin = row.Pair.Twin != nullptr ? row.Pair.Twin(*form) : nullptr;
        // The lookup gives one twin per control. If a control stood in two rows with different
        // twins, one of the rows would disagree here.
        EXPECT_EQ(form->Twin(main), twin) << NameOf(main) << " is paired twice";
        if (twin == nullptr || twin == main)
            continue;
        const auto [at, first] = mainOfTwin.emplace(twin, NameOf(main));
        EXPECT_TRUE(first) << NameOf(twin) << " is the twin of " << at->second << " and " << NameOf(main);
        // Live has to follow the mode at once. The mode goes back to 0 before the next row is
        // checked.
        form->TestReportMode = 1;
        EXPECT_EQ(form->Live(main), twin);
        form->TestReportMode = 0;
        EXPECT_EQ(form->Live(main), main);
    }
}

TEST_P(TwinTable, EveryInputOfATestReportSettingsPageIsCopied)
{
    struct Page {
        TPanel* Panel;
        SettingGroup Group;
    };
    for (const Page& page : {Page{form->TestReportConfigSysPanel, SettingGroup::ClassOne},
                             Page{form->TestReportConfigSysPanel1, SettingGroup::Multi}}) {
        std::set<const QWidget*> copied;
        for (const SettingControl& row : SettingControls()) {
            // A row that passes this filter must have a Twin accessor, because it is called below
            // without a null check.
            if (row.Group != page.Group || row.Copy == TwinCopy::None)
                continue;
            QWidget* twin = row.Pair.Twin(*form);
            copied.insert(twin);
            EXPECT_TRUE(page.Panel->isAncestorOf(twin))
                << NameOf(twin) << " is not on " << NameOf(page.Panel);
        }
        // findChildren searches recursively, so inputs nested in boxes on the page are found too.
        // Together with the ancestor check above, this covers both directions: copied twins lie on
        // the page, and inputs of the page are copied.
        for (QWidget* control : page.Panel->findChildren<QWidget*>()) {
            if (IsInputControl(control)) {
                EXPECT_TRUE(copied.contains(control)) << NameOf(control) << " has no copied row";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, TwinTable,
                         ::testing::Values("QEL-4102", "QEL-4201", "QEL-4201E", "QEL-4203", "QEL-4202"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "QEL-4102" becomes "QEL_4102".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
