// A shown, connected-looking main window of a chosen model class with the list
// page usable, input boxes answered from a queue.
#pragma once

#include <QApplication>

#include "support/FormFixture.h"
#include "support/InputBoxes.h"

class ListFormTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        InputBoxes::Install();
        InputBoxes::Clear();
        // Shown and active, so focus moves as it does for a user.
        form->show();
        form->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        FormTest::TearDown();
        InputBoxes::Clear();
        InputBoxes::Uninstall();
    }

    // The layout of the class with `rows` default rows ("V" / "Vrms" and element "1",
    // codes 0), as after a connection; no link is open.
    void UseClass(int modelClass, const char* model, int rows = -1)
    {
        form->ModelClass = modelClass;
        form->ModelName = model;
        form->ApplyModelLayout();
        TStringGrid* grid = Grid();
        if (rows > 0) {
            grid->SetRowCount(rows + 1);
            form->ListItemCount = rows;
            for (int row = 1; row <= rows; ++row)
                form->SetDefaultRowNames(grid, row);
        }
        for (int row = 1; row <= form->ListItemCount; ++row)
            form->ListItemToCode(row);
        for (QWidget* panel : std::initializer_list<QWidget*>{form->ListMeasureDataPanel, form->EnlargePanel})
            panel->setEnabled(true);
        form->Connected = 1;
        form->SetMeasureControlsEnabled();
        MessageBoxes::Clear();
    }
    // Ticks or unticks "Screen Synchronize" without its copy (there is no link here).
    void SetScreenSyncQuietly(bool checked)
    {
        TNotifyEvent click = std::move(form->ListMeasItemScreenSync->OnClick);
        form->ListMeasItemScreenSync->OnClick = nullptr;
        form->ListMeasItemScreenSync->SetChecked(checked);
        form->ListMeasItemScreenSync->OnClick = std::move(click);
    }
    TStringGrid* Grid() const { return form->ModelClass > 2 ? form->ListMeasGrid1 : form->ListMeasGrid; }
    QString Cell(int column, int row) const { return Grid()->Cells(column, row); }
};
