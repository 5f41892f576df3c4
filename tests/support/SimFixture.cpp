// Simulated instrument sessions for end-to-end tests.
#include "support/SimFixture.h"

#include <cstdlib>

#include "core/Models.h"
#include "platform/Clock.h"

// Puts a simulated instrument behind a pseudo-terminal, TCP or GPIB server and works a form's
// connection panel to reach it. SimSession's constructor starts the server its link needs, and its
// Connect then enters the matching port or address. SimFormTest owns the session and the form,
// runs them at a reduced time scale, and puts the old scale back afterwards.
const char* LinkName(TestLink link)
{
    switch (link) {
    case TestLink::RS232:
        return "RS232";
    case TestLink::USB:
        return "USB";
    case TestLink::LAN:
        return "LAN";
    case TestLink::GPIB:
        return "GPIB";
    }
    return "";
}

void PrintTo(TestLink link, std::ostream* os) { *os << LinkName(link); }

sim::ModelInfo SimModel(const std::string& name)
{
    sim::ModelInfo model = sim::ModelInfoFor(name);
    // Class 2 at its lowest accepted firmware, so the start-up meets the limit itself.
    if (model.ModelClass == 2)
        model.Firmware = "V1.02";
    return model;
}

// The state comes in by value, so the caller's own copy is unchanged. With firstRanges false the
// range numbers stay as given, while the automatic, skip and kept settings are still reset.
sim::SettingsState RangeStartState(sim::SettingsState s, int modelClass, bool firstRanges)
{
    s.VoltAuto = false;
    s.CurrentAuto = false;
    if (firstRanges) {
        s.VoltRange = 0;
        s.CurrentRange = 0;
        s.Ext1Range = 0;
        s.Ext2Range = 0;
    }
    s.CurrentInput = 0;
    s.RangeSkip = false;
    const int group = ClassGroupOf(modelClass);
    // The middle argument picks the input: 0 for voltage, 1 for current.
    for (size_t range = 0; range < s.VoltKept.size(); ++range)
        s.VoltKept[range] = AlwaysKept(group, 0, static_cast<int>(range));
    for (size_t range = 0; range < s.CurrentKept.size(); ++range)
        s.CurrentKept[range] = AlwaysKept(group, 1, static_cast<int>(range));
    s.Ext1Kept.fill(false);
    s.Ext2Kept.fill(false);
    return s;
}

SimSession::SimSession(TestLink link, sim::ModelInfo model) : Instrument(model), Link(link)
{
    switch (link) {
    case TestLink::RS232:
    case TestLink::USB:
        Pty = std::make_unique<sim::PtySimServer>(Instrument);
        EXPECT_TRUE(Pty->Start());
        Pty->ExportAsComPort(ComPort);
        break;
    case TestLink::LAN:
        Tcp = std::make_unique<sim::TcpSimServer>(Instrument);
        EXPECT_TRUE(Tcp->Start());
        break;
    case TestLink::GPIB:
        Gpib = std::make_unique<sim::GpibSimServer>(Instrument, std::string(), GpibAddress);
        EXPECT_TRUE(Gpib->Start());
        Gpib->ExportEnvironment();
        break;
    }
}

SimSession::~SimSession()
{
    // A session makes a server for its own link only, so the other pointers are null here.
    if (Tcp)
        Tcp->Stop();
    if (Pty)
        Pty->Stop();
    if (Gpib)
        Gpib->Stop();
}

void SimSession::Connect(TQELForm& form)
{
    form.SerialPort->Click();
    // The enum value is used as the item number, so the order of TestLink must match the panel's
    // choices: LAN selects item 2.
    form.IOType_RG->UserSelect(static_cast<int>(Link));
    switch (Link) {
    case TestLink::RS232:
    case TestLink::USB:
        // Items count from 0, so ComPort 7 is item 6.
        form.SetComPort->SetItemIndex(ComPort - 1);
        break;
    case TestLink::LAN:
        form.LANIPAddressEdit->SetText("127.0.0.1");
        form.LANIPPortEdit->SetText(QString::number(Tcp->Port()));
        break;
    case TestLink::GPIB:
        form.GPIBAddress->SetItemIndex(GpibAddress - 1);
        break;
    }
    form.SetConnectionOkBtn->Click();
}

void SimFormTest::SetUp()
{
    MessageBoxes::Clear();
    savedScale = TimeScale();
    SetTimeScale(0.05);
}

void SimFormTest::TearDown()
{
    // The window goes first, while its server still runs; dropping the session then stops that
    // server.
    form.reset();
    session.reset();
    SetTimeScale(savedScale);
    MessageBoxes::Clear();
    exportedScale.reset();
}

void SimFormTest::Start(TestLink link, const std::string& model)
{
    session = std::make_unique<SimSession>(link, SimModel(model));
    form = std::make_unique<TQELForm>();
}

void SimFormTest::ExportTimeScale()
{
    // An earlier export is undone before the new one saves the variable, so the end of the test
    // brings back the value from before both.
    exportedScale.reset();
    exportedScale.emplace("TESSIVAR_TIME_SCALE", std::to_string(TimeScale()));
}

void SimFormTest::StartConnected(TestLink link, const std::string& model)
{
    Start(link, model);
    session->Connect(*form);
}
