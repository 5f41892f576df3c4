// Time of the bulk apply of a class 3 configuration, from the call to the settle start, over LAN
// and a 115200 baud pseudo-terminal at real time, next to the pauses it prescribes: once for a
// configuration that matches the instrument and once for one that differs in every setting.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QTemporaryDir>

#include "app/Qel.h"
#include "core/Instrument.h"
#include "front/PtySimServer.h"
#include "front/TcpSimServer.h"
#include "link/ExchangeRules.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

namespace {

// Runs four cases, LAN and serial, each with a matching and a differing configuration. Each case
// starts a new simulated instrument, connects a new form through its own connection controls,
// empties the instrument's log and times SendAllSettings. The log then yields both the command
// count and the pauses that the time is compared with, so it must be cleared after connecting and
// read right after the apply. The helpers that alter controls prepare the differing case without
// sending anything themselves.
const char* const kModel = "QEL-4203";
// The range and warning queries read after this pause; the range step waits before its warning query.
constexpr int kQueryReadWaitMs = 50;
constexpr int kRangeWarningWaitMs = 100;
constexpr int kDisplayPageReadWaitMs = 100;
constexpr int kComPort = 5;
constexpr int kBaud115200Item = 4;

sim::ModelInfo Model()
{
    sim::ModelInfo model;
    model.Model = kModel;
    model.ModelClass = 3;
    model.Firmware = "V1.12";
    model.FirmwareDate = "20240101";
    model.DAOption = true;
    return model;
}

std::string Upper(std::string text)
{
    // The cast to unsigned char keeps toupper defined for bytes above 127 where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The pauses the sequence prescribes for what it sent, in milliseconds.
int PrescribedPauses(const std::vector<std::string>& log)
{
    // Each logged line adds its CommandPause, and some queries add fixed waits on top. One warning
    // query, one voltage range query and one display page query add 150 + 50 + 100 = 300 ms beyond
    // their command pauses.
    int total = 0;
    for (const std::string& line : log) {
        const std::string upper = Upper(line);
        total += CommandPause(false, upper, false, false, false, 0);
        if (upper == ":RECALL:WARN?")
            total += kRangeWarningWaitMs + kQueryReadWaitMs;
        if (upper == ":VOLTAGE:RANGE?" || upper == ":CURRENT:RANGE?")
            total += kQueryReadWaitMs;
        if (upper == ":DISPLAY:PAGE?")
            total += kDisplayPageReadWaitMs;
    }
    return total;
}

// A question mark anywhere makes the line a query, so a line that joined a setting and a query
// would not count as a set command.
bool SetCommand(const std::string& line) { return line.find('?') == std::string::npos; }

// Steps to the following item and wraps at the end: with three items, index 2 goes to 0, and an
// index of -1 also goes to 0. An empty list is left alone, which avoids a modulo by zero, and a
// list of one item stays where it is.
template <class Choice>
void Next(Choice* choice)
{
    const int count = choice->Items().Count();
    if (count > 0)
        choice->SetItemIndex((choice->ItemIndex() + 1) % count);
}

// The click handler is taken off during the change and put back afterwards, so the new state is
// set without running the page's reaction to a click.
void Toggle(TCheckBox* box)
{
    TNotifyEvent click = box->OnClick;
    box->OnClick = nullptr;
    box->SetChecked(!box->Checked());
    box->OnClick = click;
}

// Same pattern as Toggle, with the change handler of an edit.
void Type(TEdit* edit, const char* text)
{
    TNotifyEvent change = edit->OnChange;
    edit->OnChange = nullptr;
    edit->SetText(QString::fromLatin1(text));
    edit->OnChange = change;
}

// Every setting of the class 3 page off what the instrument holds (the range skipping lists aside).
void ChangeEverySetting(TQELForm& f)
{
    Next(f.MeasMode1);
    f.RangeState.ConfigVoltRange = 1;
    f.RangeState.ConfigCurrentRange = 1;
    Next(f.SyncSourceSetup1);
    Next(f.FilterLineSetup);
    Next(f.FilterFreqSetup);
    // This item, like those of UpdateSetup and IntegMode and the typed values, is fixed rather
    // than stepped. It makes a difference only while the instrument starts with another value, so
    // check these when the simulator's defaults change.
    f.THDSetup1->SetItemIndex(1);
    Type(f.HarmOrderSetupEdit, "20");
    Next(f.HarmSyncStepComboBox);
    Next(f.AutoZeroSetup1);
    Next(f.MaxHold1);
    f.UpdateSetup->SetItemIndex(8);
    Next(f.UpdateTimeOutSetup);
    Next(f.UpdateTimeOutSyncSetupComboBox);
    Next(f.AvgState);
    Next(f.AvgType);
    Next(f.AvgCount);
    for (TCheckBox* box : {f.RatioVTCheck, f.RatioCTCheck, f.RatioSFCheck})
        Toggle(box);
    for (TEdit* edit : {f.RatioVTEdit, f.RatioCTEdit, f.RatioSFEdit, f.Ext1Edit, f.Ext2Edit})
        Type(edit, "2.500");
    Type(f.DAInteg_H_Edit, "1");
    // Channels count from 1, and slot 0 of the arrays is not touched.
    for (int channel = 1; channel <= Settings34::kDAChannels; ++channel) {
        Next(f.DACH_1[static_cast<size_t>(channel)]);
        Next(f.DACH_Elem[static_cast<size_t>(channel)]);
    }
    Next(f.ShowLCDScreen1);
    Next(f.DisplayPage1);
    f.IntegMode->SetItemIndex(1);
    Type(f.IntegSetTimeHHEdit, "2");
}

// The load handler's part around the apply; returns the milliseconds of the apply itself.
double Apply(TQELForm& f, bool differ)
{
    // The configured ranges start as the ones last sent, so the matching case asks for what is
    // already set. ChangeEverySetting overwrites them with 1 afterwards, so it has to come second.
    f.RangeState.ConfigVoltRange = *f.SettingEntry(Setting::SentVoltRange);
    f.RangeState.ConfigCurrentRange = *f.SettingEntry(Setting::SentCurrentRange);
    if (differ)
        ChangeEverySetting(f);
    // Taken from the sent values again, not from the configured ones, so the differing case keeps
    // the old ranges here beside the new ones.
    f.RangeState.PreLoadVoltRange = *f.SettingEntry(Setting::SentVoltRange);
    f.RangeState.PreLoadCurrentRange = *f.SettingEntry(Setting::SentCurrentRange);
    f.LoadParaPanel->Show();
    f.QELPage->SetEnabled(false);
    f.LoadingConfig = 1;
    // Only SendAllSettings lies between the two clock readings; showing the panel and disabling
    // the pages stay outside the figure.
    const auto start = std::chrono::steady_clock::now();
    f.SendAllSettings();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    f.LoadingConfig = 0;
    f.WarnRangeTimer->SetEnabled(false);
    f.LoadParaPanel->Hide();
    f.QELPage->SetEnabled(true);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform the caller has chosen, while the 1 below replaces any
    // inherited home folder. Qt reads the platform when QApplication is constructed, so this comes
    // first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home;
    setenv("TESSIVAR_HOME", home.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    SetTimeScale(1);
    // Answers OK at once, so no message box can hold up a run, and the text goes to stderr, apart
    // from the table.
    SetMessageBoxResponder([](const MessageBoxRequest& request) {
        std::fprintf(stderr, "message: %s\n", request.Text.toStdString().c_str());
        return static_cast<int>(IDOK);
    });

    std::printf("%-6s %-9s %9s %9s %10s %11s %12s\n", "link", "file", "commands", "set cmds", "apply ms",
                "pauses ms", "over pauses");
    for (const char* link : {"LAN", "RS232"}) {
        for (bool differ : {false, true}) {
            // Created per case, so settings changed in one case do not carry into the next. It is
            // declared before the servers and the form, and so outlives them.
            sim::Instrument instrument(Model());
            sim::TcpSimServer tcp(instrument);
            sim::PtySimServer pty(instrument);
            const bool lan = std::string(link) == "LAN";
            if (lan) {
                tcp.Start();
            } else {
                pty.SetBaud(115200);
                pty.Start();
                pty.ExportAsComPort(kComPort);
            }
            TQELForm form;
            form.SerialPortClick();
            form.IOType_RG->UserSelect(lan ? 2 : 0);
            if (lan) {
                form.LANIPAddressEdit->SetText("127.0.0.1");
                form.LANIPPortEdit->SetText(QString::number(tcp.Port()));
            } else {
                // The index counts from 0, so port 5 is item 4. It must name the port the
                // pseudo-terminal was exported as.
                form.SetComPort->SetItemIndex(kComPort - 1);
                form.BaudRate->SetItemIndex(kBaud115200Item);
            }
            form.SetConnectionOkBtn->Click();
            if (!form.Connected) {
                std::printf("%-6s not connected\n", link);
                continue;
            }
            // Stopped before the log is cleared, so the timer's work stays out of the measured
            // commands.
            form.WarnRangeTimer->SetEnabled(false);
            instrument.ClearLog();
            const double ms = Apply(form, differ);
            const std::vector<std::string> log = instrument.Log();
            int sets = 0;
            for (const std::string& line : log)
                sets += SetCommand(line) ? 1 : 0;
            const int pauses = PrescribedPauses(log);
            // The last figure is the time beyond the pauses as a share of them: 2040 ms against
            // 2000 ms of pauses gives 2.00%.
            std::printf("%-6s %-9s %9zu %9d %10.0f %11d %11.2f%%%s\n", link, differ ? "differs" : "matches",
                        log.size(), sets, ms, pauses, 100.0 * (ms - pauses) / pauses,
                        form.OffLine ? "  (off-line)" : "");
            // Lists whatever was set although the configuration already matched.
            if (!differ)
                for (const std::string& line : log)
                    if (SetCommand(line))
                        std::printf("         set command of the matching file: %s\n", line.c_str());
            std::fflush(stdout);
            if (lan)
                tcp.Stop();
            else
                pty.Stop();
        }
    }
    return 0;
}
