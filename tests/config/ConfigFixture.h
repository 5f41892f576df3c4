// A window connected over the LAN to a simulated instrument (with the analog output option),
// the range poll off, a private configuration folder, a held wall clock and the file dialogs
// answered by the test, for the tests of the Save and Load commands.
#pragma once

#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "support/LanFixture.h"

inline std::string ReadFile(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const QString& path, const std::string& text)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << text;
}

class ConfigSimTest : public LanFormTest
{
protected:
    void SetUp() override
    {
        LanFormTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        HoldWallClock(QDateTime(QDate(2025, 11, 26), QTime(10, 20, 30)));
        SetDialogResponder([this](TDialogRequest& request) {
            dialogs.push_back(request);
            if (answers.empty())
                return false;
            std::optional<QString> answer = answers.front();
            answers.pop_front();
            if (!answer)
                return false;
            request.FileName = *answer;
            return true;
        });
    }

    void TearDown() override
    {
        SetDialogResponder(nullptr);
        ReleaseWallClock();
        LanFormTest::TearDown();
    }

    // Connects to an instrument of the model with the analog output option.
    [[nodiscard]] ::testing::AssertionResult Connect(const std::string& model)
    {
        ::testing::AssertionResult connected = ConnectLan({.Model = model, .DAOption = true});
        if (!connected)
            return connected;
        // The settings page of the class is shown, as where the file buttons are.
        form->show();
        form->activateWindow();
        QApplication::processEvents();
        form->QELPage->UserSelectPage(form->ModelClass == 1 ? form->SysConfigTab : form->SysConfigTab1);
        form->WarnRangeTimer->SetEnabled(false);
        form->SysConfigFolder = folder.path().toStdString();
        form->ExeDateTime = "2025/11/26-09:00:00";
        MessageBoxes::Clear();
        Instrument().ClearLog();
        return ::testing::AssertionSuccess();
    }

    // Ends a range settle (a new crest factor may start one) as a page change does.
    void EndRangeSettle()
    {
        if (form->RangeState.RangeSettling)
            form->QELPageChange();
    }

    // Lets a load's range settle run its course: the range-warning ticks until the panel goes.
    // Returns the ticks it took; a load that started no settle leaves the panel up and gives 0.
    int EndLoadSettle()
    {
        if (!form->RangeState.RangeSettling || !form->LoadParaPanel->Visible())
            return 0;
        int ticks = 0;
        while (ticks < kMostSettleTicks && form->RangeState.RangeSettling && !form->OffLine) {
            form->WarnRangeTimerTimer();
            ++ticks;
        }
        return ticks;
    }
    static constexpr int kMostSettleTicks = 10;

    QString Path(const QString& name) const { return folder.filePath(name); }

    // The next file dialog is answered with this name, or cancelled.
    void Answer(std::optional<QString> name) { answers.push_back(std::move(name)); }

    TButton* SaveButton() const
    {
        return form->ModelClass == 1 ? form->SysConfigSaveBtn : form->SysConfigSaveBtn1;
    }
    TButton* LoadButton() const
    {
        return form->ModelClass == 1 ? form->SysConfigLoadBtn : form->SysConfigLoadBtn1;
    }
    TGroupBox* FileGroup() const
    {
        return form->ModelClass == 1 ? form->TempSysConfigGroupBox : form->TempSysConfigGroupBox1;
    }

    void Save(const QString& chosen)
    {
        Answer(chosen);
        SaveButton()->Click();
    }
    void Load(const QString& chosen)
    {
        Answer(chosen);
        LoadButton()->Click();
    }

    // The list grid's rows: number, function and, on classes 3 and 4, element.
    void SetList(const std::vector<std::vector<QString>>& rows)
    {
        TStringGrid* grid = form->ModelClass >= 3 ? form->ListMeasGrid1 : form->ListMeasGrid;
        grid->SetRowCount(static_cast<int>(rows.size()) + 1);
        for (size_t row = 0; row < rows.size(); ++row)
            for (size_t column = 0; column < rows[row].size(); ++column)
                grid->SetCells(static_cast<int>(column), static_cast<int>(row) + 1, rows[row][column]);
        form->ListItemCount = static_cast<int>(rows.size());
        for (int row = 1; row <= form->ListItemCount; ++row)
            form->ListItemToCode(row);
    }

    QTemporaryDir folder;
    std::deque<std::optional<QString>> answers;
    std::vector<TDialogRequest> dialogs;
};
