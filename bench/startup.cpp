// Time from Ok on the connection panel to a ready instrument, per model class,
// over LAN and a pseudo-terminal at real time, next to the pauses the start-up
// sequence prescribes and the time the bytes need on a 115200 baud line.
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
#include "link/Identification.h"
#include "link/IoType.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "recall/CalRecord.h"
#include "recall/SettingsDump.h"

namespace {

// Each pass of the link and model loops builds a simulated instrument in this process, fills in
// the connection panel of a new form and times one click of its Ok button. The instrument's
// command log then drives both estimates: PrescribedPauses adds up the waits those commands call
// for, and ExchangedBytes replays them on a second instrument to count the traffic. Each pass has
// its own instrument, so its log holds the commands of that one connection. The figures end up
// side by side in one table row per pass.
sim::ModelInfo Model(const std::string& name)
{
    sim::ModelInfo model;
    model.Model = name;
    std::optional<SupportedModel> supported = LookupModel(name);
    model.ModelClass = supported->ModelClass;
    model.HighCurrent = supported->HighCurrent;
    model.Firmware = model.ModelClass == 1 ? "V1.05" : (model.ModelClass == 2 ? "V1.02" : "V1.12");
    model.FirmwareDate = "20240101";
    return model;
}

// The pauses the start-up prescribes for the commands it sent, in milliseconds.
int PrescribedPauses(const std::vector<std::string>& log, int modelClass, double firmware, int ioType)
{
    int total = 0;
    bool items = false;
    for (const std::string& line : log) {
        // Compared in upper case, so the spelling of a command in the log does not matter.
        std::string upper = line;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The number query opens a run of item commands and the header query closes it. Both are
        // checked before the bulk flag is worked out, so only item commands inside such a run get
        // the bulk pause.
        if (upper.rfind(":NUMERIC:NUMBER?", 0) == 0)
            items = true;
        if (upper == ":NUMERIC:HEADER?")
            items = false;
        bool bulk = items && upper.rfind(":NUMERIC:ITEM", 0) == 0;
        total += CommandPause(bulk, upper, false, false, false, 0);
        if (upper == "*IDN?")
            total += 1000;
        if (upper == ":RECALL:WARN?")
            total += 50;
        // Only an exact ":RECALL:FRAM? 2" counts as part 2; anything else with this prefix is
        // taken as part 1. The wait follows from the length expected for that part.
        if (upper.rfind(":RECALL:FRAM?", 0) == 0) {
            int part = upper == ":RECALL:FRAM? 2" ? 2 : 1;
            total += SerialTransmitWait(
                ioType, 4, static_cast<unsigned>(ExpectedDumpLength(modelClass, firmware, part)));
        }
        if (upper.rfind(":CAL:RECORD?", 0) == 0) {
            // The bare query is 12 characters long and means element 0. With a space and a digit,
            // as in ":CAL:RECORD? 3", it has 14, and the last character gives element 3.
            int element = upper.size() > 13 ? upper.back() - '0' : 0;
            total += SerialTransmitWait(
                ioType, 4, static_cast<unsigned>(CalRecordExchangeFor(modelClass, element).FirstWait));
        }
    }
    return total;
}

// Bytes of the commands and of the replies, replayed on a twin of the instrument.
size_t ExchangedBytes(const std::vector<std::string>& log, const sim::ModelInfo& model)
{
    // A separate instrument takes the replay, so the measured one is left alone. The lines go in
    // their logged order, since a reply may depend on the commands before it.
    sim::Instrument twin(model);
    size_t bytes = 0;
    for (const std::string& line : log) {
        // Two bytes are added to each logged command, so "*IDN?" counts as 7.
        bytes += line.size() + 2;
        for (const sim::Reply& reply : twin.Handle(line, sim::Link::Serial))
            bytes += reply.Bytes().size();
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, which reads it; a platform already chosen in the
    // environment is kept.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home;
    setenv("TESSIVAR_HOME", home.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    SetTimeScale(1);
    // Answers each message box at once, so an unattended run does not stop there. The text goes to
    // stderr and leaves the table on stdout intact.
    SetMessageBoxResponder([](const MessageBoxRequest& request) {
        std::fprintf(stderr, "message: %s\n", request.Text.toStdString().c_str());
        return static_cast<int>(IDOK);
    });

    // The wire time overlaps the pauses (replies arrive while the program waits), so
    // the program's own share is the time above the pauses alone.
    std::printf("%-6s %-12s %10s %10s %10s %12s %14s\n", "link", "model", "ready ms", "pauses ms", "wire ms",
                "over pauses", "over p.+wire");
    for (const char* link : {"LAN", "RS232"}) {
        for (const char* name : {"QEL-4102", "QEL-4201", "QEL-4203", "QEL-4202"}) {
            sim::ModelInfo model = Model(name);
            sim::Instrument instrument(model);
            sim::TcpSimServer tcp(instrument);
            sim::PtySimServer pty(instrument);
            bool lan = std::string(link) == "LAN";
            if (lan) {
                tcp.Start();
            } else {
                // The same rate as in the wire time below and in the baud rate picked on the
                // panel; change them together.
                pty.SetBaud(115200);
                pty.Start();
                pty.ExportAsComPort(5);
            }
            TQELForm form;
            form.SerialPortClick();
            form.IOType_RG->UserSelect(lan ? 2 : 0);
            if (lan) {
                form.LANIPAddressEdit->SetText("127.0.0.1");
                form.LANIPPortEdit->SetText(QString::number(tcp.Port()));
            } else {
                // The list index is one below the port number: index 4 is the COM port 5 exported
                // above.
                form.SetComPort->SetItemIndex(4);
                form.BaudRate->SetItemIndex(4);
            }
            // The clock starts after the panel is filled in. The figure relies on the click
            // returning only when the start-up has run to its end.
            auto start = std::chrono::steady_clock::now();
            form.SetConnectionOkBtn->Click();
            double ready =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::vector<std::string> log = instrument.Log();
            int pauses = PrescribedPauses(log, model.ModelClass, FirmwareVersionOf(model.Firmware),
                                          lan ? kIoLan : kIoRs232);
            // 10 bit times per byte at 115200 baud.
            double wire = lan ? 0.0 : ExchangedBytes(log, model) * 10.0 * 1000.0 / 115200.0;
            double overPauses = 100.0 * (ready - pauses) / pauses;
            double overBoth = 100.0 * (ready - pauses - wire) / (pauses + wire);
            std::printf("%-6s %-12s %10.0f %10d %10.0f %11.2f%% %13.2f%%%s\n", link, name, ready, pauses,
                        wire, overPauses, overBoth, form.Connected ? "" : "  (not ready)");
            std::fflush(stdout);
            if (lan)
                tcp.Stop();
            else
                pty.Stop();
        }
    }
    return 0;
}
