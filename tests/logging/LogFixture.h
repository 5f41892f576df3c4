// A window that is not connected, whose logs a test drives as the run handlers do: a
// private measurement folder, a held wall clock, and the log timer's tick called by the
// test at a given moment.
#pragma once

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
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
        const bool restart = f.IntegState.Integrating || f.IntegState.IntegStopping;
        f.IntegStartLogArms();
        f.IntegState.IntegPollCount = restart ? 1 : 0;
        f.IntegState.Integrating = 1;
        f.IntegState.IntegStopping = 0;
        f.IntegStateLab->SetCaption("Running");
    }
    // A numeric poll sent: the integration counts its polls up to 3.
    void Poll()
    {
        TQELForm& f = *form;
        if (f.IntegState.Integrating && !f.IntegState.IntegStopping && f.IntegState.IntegPollCount < 3)
            ++f.IntegState.IntegPollCount;
    }
    void StopInteg(const char* state = "Stop")
    {
        form->IntegState.Integrating = 0;
        form->IntegState.IntegStopping = 1;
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
        f.IntegState.Integrating = 0;
        f.IntegState.IntegStopping = 0;
        f.IntegResetLogArms();
        f.IntegState.IntegPollCount = 0;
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

    // What the run's files hold, every file under the measurement folder in the order of its
    // path: "ListMeas-09-001: H R1-3 END | ...". A file is named without its log name, with the
    // seconds of its stamp and without extension; H is a header, Rn a record or row n, OFF
    // and END the marks. The chart bitmaps are left out.
    std::string Files() const
    {
        std::vector<std::string> paths;
        QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(QStringLiteral(".bmp")))
                paths.push_back(path.toStdString());
        }
        std::sort(paths.begin(), paths.end());
        std::string all;
        for (const std::string& path : paths) {
            if (!all.empty())
                all += " | ";
            all += Alias(path) + ":" + Summary(path);
        }
        return all;
    }

    static std::string Alias(const std::string& path)
    {
        std::string name = QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
        const size_t underscore = name.find('_');
        if (underscore != std::string::npos)
            name = name.substr(underscore + 1);
        // "-yyyyMMddHHmmss" becomes "-ss".
        for (size_t at = name.find('-'); at != std::string::npos; at = name.find('-', at + 1)) {
            if (name.size() >= at + 15 && std::all_of(name.begin() + static_cast<long>(at) + 1,
                                                      name.begin() + static_cast<long>(at) + 15, ::isdigit)) {
                name.erase(at + 1, 12);
                break;
            }
        }
        return name;
    }

    static std::string Summary(const std::string& path)
    {
        std::vector<std::string> tokens;
        int first = 0, last = 0;
        auto flush = [&] {
            if (first == 0)
                return;
            tokens.push_back("R" + std::to_string(first) + (last > first ? "-" + std::to_string(last) : ""));
            first = last = 0;
        };
        for (const std::string& line : Lines(path)) {
            std::string cell = line.substr(0, line.find_first_of(",", line.find_first_not_of(' ')));
            cell.erase(0, cell.find_first_not_of(' '));
            cell = cell.substr(0, cell.find(' '));
            if (!cell.empty() && std::all_of(cell.begin(), cell.end(), ::isdigit)) {
                int number = std::stoi(cell);
                if (first != 0 && number == last + 1) {
                    last = number;
                } else {
                    flush();
                    first = last = number;
                }
                continue;
            }
            flush();
            if (line.rfind("Date:", 0) == 0)
                tokens.push_back("H");
            else if (line.find("**********END**********") != std::string::npos)
                tokens.push_back("END");
            else if (line.find("**********OffLine**********") != std::string::npos)
                tokens.push_back("OFF");
            else if (line.find("<no CR LF>") != std::string::npos)
                tokens.push_back("BROKEN");
        }
        flush();
        std::string text;
        for (const std::string& token : tokens)
            text += " " + token;
        return text;
    }

    QTemporaryDir folder;
};
