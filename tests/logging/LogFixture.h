// A window that is not connected, whose logs a test drives as the run handlers do: a
// private measurement folder, a held wall clock, and the log timer's tick called by the
// test at a given moment.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QDateTime>
#include <QTemporaryDir>

#include "platform/Clock.h"
#include "support/FormFixture.h"

class LogTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        TQELForm& f = *form;
        f.MeasResultFolder = folder.path().toStdString();
        f.ExeDateTime = "2025/11/20-09:15:00";
        // The test ticks; the timer's own firing would tick at real moments.
        f.LogTimer->OnTimer = {};
        HoldWallClock(At(14, 3, 0));
    }

    void TearDown() override
    {
        ReleaseWallClock();
        FormTest::TearDown();
    }

    static QDateTime At(int hour, int minute, int second)
    {
        return QDateTime(QDate(2025, 11, 26), QTime(hour, minute, second));
    }

    // The window laid out for a class, logging ticked, in txt (0) or csv (1).
    void UseClass(int modelClass, int logFormat)
    {
        TQELForm& f = *form;
        f.ModelClass = modelClass;
        f.ModelName = modelClass == 1   ? "QEL-4102"
                      : modelClass == 2 ? "QEL-4201"
                      : modelClass == 3 ? "QEL-4203"
                                        : "QEL-4202";
        f.ApplyModelLayout();
        f.LogFormat->SetItemIndex(logFormat);
        f.LogCheck->SetChecked(true);
    }

    TStringGrid* Grid() const { return form->ModelClass >= 3 ? form->ListMeasGrid1 : form->ListMeasGrid; }
    int ValueColumn() const { return form->ModelClass >= 3 ? 3 : 2; }

    // List rows by name (and element on classes 3-4).
    void SetListRows(const std::vector<std::pair<QString, QString>>& rows)
    {
        TStringGrid* grid = Grid();
        form->ListItemCount = static_cast<int>(rows.size());
        grid->SetRowCount(static_cast<int>(rows.size()) + 1);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            grid->SetCells(0, row, QString::number(row));
            grid->SetCells(1, row, rows[i].first);
            if (form->ModelClass >= 3)
                grid->SetCells(2, row, rows[i].second);
        }
    }

    // A numeric reply shown in the list.
    void ShowListValues(const std::vector<QString>& values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            Grid()->SetCells(ValueColumn(), static_cast<int>(i) + 1, values[i]);
    }

    // The run events as the handlers leave the run flags around the log arms.
    void StartList()
    {
        TQELForm& f = *form;
        f.Measuring = 1;
        Grid()->ClearCells(ValueColumn(), ValueColumn(), 1, Grid()->RowCount() - 1);
        f.MeasStartLogArms();
    }
    void StopList()
    {
        form->Measuring = 0;
        form->MeasStopLogArms();
    }
    void StartInteg()
    {
        TQELForm& f = *form;
        const bool restart = f.Integrating || f.IntegStopping;
        f.IntegStartLogArms();
        f.IntegPollCount = restart ? 1 : 0;
        f.Integrating = 1;
        f.IntegStopping = 0;
        f.IntegStateLab->SetCaption("Running");
    }
    // A numeric poll sent: the integration counts its polls up to 3.
    void Poll()
    {
        TQELForm& f = *form;
        if (f.Integrating && !f.IntegStopping && f.IntegPollCount < 3)
            ++f.IntegPollCount;
    }
    void StopInteg(const char* state = "Stop")
    {
        form->Integrating = 0;
        form->IntegStopping = 1;
        form->IntegStateLab->SetCaption(state);
    }
    // The reply after the stop's last polls ends the integration.
    void IntegrationEnds()
    {
        TQELForm& f = *form;
        if (f.LogCheck->Checked())
            f.LogState.IntegLogStop = 1;
        if (!f.Measuring && f.LogCheck->Checked())
            f.LogState.LogStopRequested = 1;
    }
    void ResetInteg()
    {
        TQELForm& f = *form;
        f.Integrating = 0;
        f.IntegStopping = 0;
        f.IntegResetLogArms();
        f.IntegPollCount = 0;
        f.IntegStateLab->SetCaption("Reset");
    }
    void Tick(const QDateTime& moment)
    {
        HoldWallClock(moment);
        form->LogTimerTimer();
    }

    std::string Path(int entry) const { return form->LogFilePaths[static_cast<size_t>(entry)]; }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The lines of a file, split at CR LF.
    static std::vector<std::string> Lines(const std::string& path)
    {
        const std::string text = ReadFile(path);
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos) {
                lines.push_back(text.substr(start) + "<no CR LF>");
                break;
            }
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    QTemporaryDir folder;
};
