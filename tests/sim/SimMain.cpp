// tessivar-sim: the simulated power meter as a program, so the program can be tried
// without an instrument. Serves TCP, a pseudo-terminal and the GPIB test bus.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <pthread.h>

#include "core/Instrument.h"
#include "core/Models.h"
#include "front/GpibSimServer.h"
#include "front/PtySimServer.h"
#include "front/TcpSimServer.h"

namespace {

// The defaults named in this text are set separately, at the top of main, so a change to one has
// to be made in both places.
const char* kHelp =
    "Usage: tessivar-sim [options]\n"
    "Simulates the power meter for Tessivar. Runs until interrupted (Ctrl+C).\n"
    "\n"
    "Front-ends (without any of them: --tcp 0 and --pty):\n"
    "  --tcp PORT            listen on 127.0.0.1:PORT (0 picks a free port)\n"
    "  --pty                 open a pseudo-terminal; Tessivar opens its slave as a COM port\n"
    "  --com N               with --pty: the COM port number to name (default 1)\n"
    "  --gpib-socket PATH    serve the GPIB test bus on this Unix socket\n"
    "  --gpib-address N      primary address of the instrument on that bus (default 15)\n"
    "\n"
    "Instrument:\n"
    "  --model NAME          model name in *IDN? (default QEL-4102); sets the class of a known name\n"
    "  --class N             model class 1..4 (for names the program does not know)\n"
    "  --maker TEXT          manufacturer field (default QEL)\n"
    "  --serial TEXT         serial number field (may be empty)\n"
    "  --firmware TEXT       firmware field, e.g. V1.05, 1.05, T1.05\n"
    "  --firmware-date TEXT  reply to :SYSTem:FIRMware:DATE?\n"
    "  --da-option           the analog output option is fitted\n"
    "  --terminator T        serial reply terminator: cr, lf or crlf (default crlf)\n"
    "  --baud N              pace the pseudo-terminal's replies at N baud (default: no pacing)\n"
    "  --seed N              seed of the measured values (default 1)\n"
    "  --warn FLAGS          range warning flags, e.g. 0100\n"
    "  --standby             a standby load (mW) in place of the usual one, for the standby power test\n"
    "  --verbose             print every command received\n"
    "  --help                this text\n";

// Takes the argument after an option and moves the caller's index onto it, so that the loop
// doesn't read the value as an option. The value isn't inspected: "--model --pty" makes "--pty"
// the model name. With nothing left it reports the option and leaves the index alone.
bool Value(int& i, int argc, char** argv, std::string& value)
{
    if (i + 1 >= argc) {
        std::cerr << "tessivar-sim: " << argv[i] << " needs a value\n";
        return false;
    }
    value = argv[++i];
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string model = "QEL-4102", maker, serial, firmware, firmwareDate, terminator = "crlf", warn;
    std::string gpibSocket;
    // These flags tell "not given" from "given as empty". With --serial "" the serial number
    // really becomes empty, which a test for an empty string would miss.
    bool serialSet = false, firmwareSet = false, dateSet = false, makerSet = false;
    // A port of -1 means that TCP wasn't asked for, since 0 is a valid request for any free port.
    // A class of 0 means that none was given.
    int modelClass = 0, baud = 0, tcpPort = -1, com = 1, gpibAddress = 15;
    bool pty = false, daOption = false, verbose = false, gpib = false, standby = false;
    unsigned long long seed = 1;

    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        std::string value;
        // Ends the program as soon as it is met, so options after it are not even checked.
        if (option == "--help" || option == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (option == "--pty") {
            pty = true;
        } else if (option == "--da-option") {
            daOption = true;
        } else if (option == "--standby") {
            standby = true;
        } else if (option == "--verbose") {
            verbose = true;
        } else if (option == "--tcp" || option == "--com" || option == "--gpib-address" ||
                   option == "--class" || option == "--baud" || option == "--seed") {
            // Mistakes on the command line end with status 2, and a front-end that can't start
            // ends with 1, so a script can tell them apart.
            if (!Value(i, argc, argv, value))
                return 2;
            char* end = nullptr;
            unsigned long long number = std::strtoull(value.c_str(), &end, 10);
            // The first test catches a value with no number at its start, including an empty one.
            // The second catches leftovers, so "15x" is refused and not read as 15.
            if (end == value.c_str() || *end != '\0') {
                std::cerr << "tessivar-sim: " << option << " takes a number\n";
                return 2;
            }
            if (option == "--tcp")
                tcpPort = static_cast<int>(number);
            else if (option == "--com")
                com = static_cast<int>(number);
            else if (option == "--gpib-address")
                gpibAddress = static_cast<int>(number);
            else if (option == "--class")
                modelClass = static_cast<int>(number);
            else if (option == "--baud")
                baud = static_cast<int>(number);
            else
                seed = number;
        } else if (option == "--model" || option == "--maker" || option == "--serial" ||
                   option == "--firmware" || option == "--firmware-date" || option == "--terminator" ||
                   option == "--warn" || option == "--gpib-socket") {
            if (!Value(i, argc, argv, value))
                return 2;
            // The comma joins the value and its flag into one statement, so both belong to the
            // same branch without braces.
            if (option == "--model")
                model = value;
            else if (option == "--maker")
                maker = value, makerSet = true;
            else if (option == "--serial")
                serial = value, serialSet = true;
            else if (option == "--firmware")
                firmware = value, firmwareSet = true;
            else if (option == "--firmware-date")
                firmwareDate = value, dateSet = true;
            else if (option == "--terminator")
                terminator = value;
            else if (option == "--warn")
                warn = value;
            else
                gpibSocket = value, gpib = true;
        } else {
            std::cerr << "tessivar-sim: unknown option " << option << " (see --help)\n";
            return 2;
        }
    }

    // The name and class supply a full set of defaults first. The fields given on the command line
    // then replace them one by one, so this call has to come before the assignments below.
    sim::ModelInfo info = sim::ModelInfoFor(model, modelClass);
    if (makerSet)
        info.Manufacturer = maker;
    if (serialSet)
        info.SerialNumber = serial;
    if (firmwareSet)
        info.Firmware = firmware;
    if (dateSet)
        info.FirmwareDate = firmwareDate;
    info.DAOption = daOption;

    // Declared before the servers, which are built on it, and so destroyed after them.
    sim::Instrument instrument(info, seed);
    // The word is checked only here, once all options are read, but still before any front-end is
    // opened.
    if (terminator == "cr")
        instrument.SetSerialTerminator(sim::Terminator::CR);
    else if (terminator == "lf")
        instrument.SetSerialTerminator(sim::Terminator::LF);
    else if (terminator == "crlf")
        instrument.SetSerialTerminator(sim::Terminator::CRLF);
    else {
        std::cerr << "tessivar-sim: --terminator takes cr, lf or crlf\n";
        return 2;
    }
    if (!warn.empty())
        instrument.SetWarnFlags(warn);
    instrument.SetStandbyLoad(standby);
    // Each line is flushed at once, as output to a pipe or file would otherwise be held back until
    // a buffer fills.
    if (verbose)
        instrument.SetLogListener([](const std::string& line) {
            std::printf("<< %s\n", line.c_str());
            std::fflush(stdout);
        });

    // Reached with no front-end chosen, the program would have nothing to serve, so it opens TCP
    // on a free port and a pseudo-terminal. Options such as --com or --baud don't count as a
    // choice.
    if (tcpPort < 0 && !pty && !gpib) {
        tcpPort = 0;
        pty = true;
    }

    // Signals go to the waiting main thread only.
    sigset_t signals;
    // Must happen before any server starts. New threads inherit the signal mask, so those started
    // later leave both signals to sigwait below, which itself needs them blocked. Otherwise Ctrl+C
    // would end the process before the servers are stopped.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    std::vector<std::unique_ptr<sim::SimServer>> servers;
    std::printf("Instrument: %s,%s,%s,%s (model class %d)\n", info.Manufacturer.c_str(), info.Model.c_str(),
                info.SerialNumber.c_str(), info.Firmware.c_str(), info.ModelClass);
    if (tcpPort >= 0) {
        auto server = std::make_unique<sim::TcpSimServer>(instrument, tcpPort);
        if (!server->Start()) {
            std::fprintf(stderr, "tessivar-sim: cannot listen on TCP port %d\n", tcpPort);
            return 1;
        }
        // The port is asked of the server after Start, because with port 0 the system chooses the
        // number only then.
        std::printf("TCP: 127.0.0.1 port %d\n", server->Port());
        servers.push_back(std::move(server));
    }
    if (pty) {
        auto server = std::make_unique<sim::PtySimServer>(instrument);
        // Set before the terminal opens, so the pacing already applies to the first reply. The 0
        // of a missing --baud stands for no pacing.
        server->SetBaud(baud);
        if (!server->Start()) {
            std::fprintf(stderr, "tessivar-sim: cannot open a pseudo-terminal\n");
            return 1;
        }
        // The COM number only appears in this hint. The server isn't told about it, so it matters
        // only for how Tessivar is started.
        std::printf("PTY: %s (start Tessivar with TESSIVAR_COM%d=%s and choose COM port %d)\n",
                    server->SlavePath().c_str(), com, server->SlavePath().c_str(), com);
        servers.push_back(std::move(server));
    }
    if (gpib) {
        auto server = std::make_unique<sim::GpibSimServer>(instrument, gpibSocket, gpibAddress);
        if (!server->Start()) {
            std::fprintf(stderr, "tessivar-sim: cannot serve the GPIB socket %s\n", gpibSocket.c_str());
            return 1;
        }
        std::printf("GPIB: address %d on %s (start Tessivar with TESSIVAR_SIM_GPIB_SOCKET=%s and "
                    "TESSIVAR_GPIB_LIBRARY set to the test driver library)\n",
                    gpibAddress, server->SocketPath().c_str(), server->SocketPath().c_str());
        servers.push_back(std::move(server));
    }
    // Whoever started the program through a pipe needs the port and the terminal path now, while
    // the program is about to wait without printing more.
    std::fflush(stdout);

    int signal = 0;
    // The main thread sleeps here until SIGINT or SIGTERM arrives. Which of the two it was makes
    // no difference to what follows.
    sigwait(&signals, &signal);
    // All front-ends are stopped while the instrument they use still exists.
    for (auto& server : servers)
        server->Stop();
    return 0;
}
