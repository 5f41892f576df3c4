// A simulated instrument on a real transport and a fresh main window that
// connects to it through the connection panel, as a user would.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Qel.h"
#include "core/Instrument.h"
#include "front/GpibSimServer.h"
#include "front/PtySimServer.h"
#include "front/TcpSimServer.h"
#include "support/MessageBoxes.h"
#include "support/ScopedEnv.h"

enum class TestLink { RS232, USB, LAN, GPIB };

const char* LinkName(TestLink link);
// Test names and failure messages show the link by name.
void PrintTo(TestLink link, std::ostream* os);

// One simulated instrument model per row of the supported-model table.
sim::ModelInfo SimModel(const std::string& name);

// An instrument state for page tests that start from a fresh window's range lists: auto range off, range
// skipping off and only the always-kept ranges kept, and (with firstRanges) every input on its first
// range, so the connection's recall leaves the range caches and lists as a fresh window has them.
sim::SettingsState RangeStartState(sim::SettingsState state, int modelClass, bool firstRanges = true);

class SimSession
{
public:
    explicit SimSession(TestLink link, sim::ModelInfo model = SimModel("QEL-4102"));
    ~SimSession();

    sim::Instrument Instrument;
    TestLink Link;
    std::unique_ptr<sim::TcpSimServer> Tcp;
    std::unique_ptr<sim::PtySimServer> Pty;
    std::unique_ptr<sim::GpibSimServer> Gpib;

    // Chooses the link on the connection panel and presses Ok.
    void Connect(TQELForm& form);
    // The commands the instrument received since the last ClearLog.
    std::vector<std::string> Log() const { return Instrument.Log(); }

    static constexpr int ComPort = 7;
    static constexpr int GpibAddress = 9;
};

// A window connected to a simulated instrument, with a small time scale.
class SimFormTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the simulator on the link and makes the window.
    void Start(TestLink link, const std::string& model = "QEL-4102");
    // Start, then connect through the panel.
    void StartConnected(TestLink link, const std::string& model = "QEL-4102");
    // Hands the time scale to the test GPIB driver library, which scales its time-outs by it as the
    // program does, until the end of the test.
    void ExportTimeScale();

    std::unique_ptr<SimSession> session;
    std::unique_ptr<TQELForm> form;
    double savedScale = 1;
    std::optional<ScopedEnv> exportedScale;
};
