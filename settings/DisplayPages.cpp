// Display page names and the filling of the display page combos.
#include "settings/DisplayPages.h"

#include "app/Qel.h"

QStringList DisplayPageNames(int modelClass, bool eEdition)
{
    if (modelClass == 1)
        return {"Measurement", "Enlarge", "Integrator", "System_Info", "System_Config", "Setup", "Setup1"};
    QStringList names = {"Measurement",
                         "Enlarge",
                         "Integrator",
                         "System_Info",
                         "System_Config",
                         "SCPI",
                         "Setup",
                         "Average",
                         "V/A_Range_Config",
                         "Extern_Range_Config",
                         "Ratio",
                         "External",
                         "Save/Load",
                         "D/A",
                         "HARDCOPY",
                         "MATH",
                         "Graph",
                         "Harmonics_Graph",
                         "Harmonics_List_Graph"};
    if (modelClass != 2) {
        names[4] = "System_Config1";
        names[5] = "System_Config2";
    } else if (eEdition) {
        for (const char* missing : {"Extern_Range_Config", "Ratio", "External", "D/A"})
            names.removeAll(QString::fromLatin1(missing));
    }
    return names;
}

void TQELForm::FillAllDisplayPageItems()
{
    QStringList names = DisplayPageNames(ModelClass, ModelName == "QEL-4201E");
    if (ModelClass == 1) {
        DisplayPage->Items().Assign(names);
        TestReportDisplayPage->Items().Assign(names);
        return;
    }
    DisplayPage1->Items().Clear();
    TestReportDisplayPage1->Items().Clear();
    DisplayPage1->Items().Assign(names);
    if (ModelClass == 2)
        TestReportDisplayPage1->Items().Assign(names);
}
