// The four links end to end against the simulated instrument: a command and a
// query, the pacing of the send path, reply completion, a lost link, leaving,
// and the connection panel.
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include "link/IoType.h"
#include "link/Link.h"
#include "platform/Clock.h"
#include "platform/GpibLibrary.h"
#include "platform/SerialPort.h"
#include "platform/TcpClient.h"
#include "platform/ThreadComponent.h"
#include "support/ScopedEnv.h"
#include "support/SimFixture.h"
#include "support/Wait.h"

namespace {

using Lines = std::vector<std::string>;

// The tests compare the whole list of shown messages with this one text, so a second box for the
// same loss fails them as much as a wrong text does.
const char* const OffLineText = "''Tessivar'' Connection Off-Line !";

// Adds the link as a parameter to the simulator fixture, so each TEST_P below runs once for every
// link named in the INSTANTIATE_TEST_SUITE_P that follows them.
class LinkTableTest : public SimFormTest, public ::testing::WithParamInterface<TestLink>
{
};

// The form keeps the query in upper case as LastCommand, while the instrument's log shows it in
// the case it was given. The reply comes back without its terminator, both as the return value and
// in ReplyText.
TEST_P(LinkTableTest, CommandAndQueryGoOutAndTheReplyComesBack)
{
    StartConnected(GetParam(), "QEL-4201");
    ASSERT_EQ(form->Connected, 1);
    // Connecting has already sent commands of its own. Without clearing them the exact comparison
    // of the log below would fail.
    session->Instrument.ClearLog();
    form->SendCommand("*CLS");
    form->SendCommand(":SYSTem:FIRMware:DATE?");
    EXPECT_EQ(form->ExchangeState.LastCommand, ":SYSTEM:FIRMWARE:DATE?");
    EXPECT_EQ(form->ReadReply(), "20200814");
    EXPECT_EQ(form->ExchangeState.ReplyText, "20200814");
    EXPECT_EQ(session->Log(), (Lines{"*CLS", ":SYSTem:FIRMware:DATE?"}));
    EXPECT_EQ(form->OffLine, 0);
}

// The answer has to be queued before FormCloseQuery, which shows the question and takes the answer
// within the same call. The log is compared as a whole, so the order of the five shutdown commands
// is part of the rule.
TEST_P(LinkTableTest, LeavingSendsTheShutdownCommandsAndClosesTheLink)
{
    StartConnected(GetParam(), "QEL-4201");
    ASSERT_EQ(form->Connected, 1);
    session->Instrument.ClearLog();
    MessageBoxes::QueueAnswer(IDOK);
    bool canClose = false;
    form->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{"The system determines to leave ?"});
    EXPECT_EQ(session->Log(), (Lines{":INTEGRATE:STOP", ":INTEGRATE:RESET", ":MEASURE:MHOLD OFF", "*CLS",
                                     ":COMMunicate:REMote OFF"}));
    // How a closed link shows depends on its kind. The serial port is no longer active, and the
    // LAN socket is closed at both ends, where the server may notice a little later and is given
    // up to 5000 ms. On GPIB the last call on the bus must be ibonl, the library call that takes a
    // device off line.
    switch (GetParam()) {
    case TestLink::RS232:
    case TestLink::USB:
        EXPECT_FALSE(form->QELCom->Active());
        break;
    case TestLink::LAN:
        EXPECT_FALSE(form->IdLAN->Connected());
        EXPECT_TRUE(session->Tcp->WaitForPeerClose(1, 5000));
        break;
    case TestLink::GPIB: {
        Lines bus = session->Gpib->BusLog();
        ASSERT_GE(bus.size(), 3u);
        EXPECT_EQ(bus.back().rfind("ibonl", 0), 0u);
        break;
    }
    }
}

// The four links find the loss in different ways but must end in the same state. On the serial
// links the port reports it with no command sent, so the test waits for OffLine. On LAN and GPIB
// it is the next SendCommand that meets it.
TEST_P(LinkTableTest, LostLinkTakesTheProgramOffLineWithOneMessage)
{
    StartConnected(GetParam(), "QEL-4201");
    ASSERT_EQ(form->Connected, 1);
    MessageBoxes::Clear();
    const char* status = "";
    switch (GetParam()) {
    case TestLink::RS232:
    case TestLink::USB:
        // The line hangs up: the port's error event reports it.
        session->Pty->HangUp();
        ASSERT_TRUE(WaitUntil([&] { return form->OffLine == 1; }));
        status = " ComPort Off-Line ";
        break;
    case TestLink::LAN:
        // The socket breaks under a running sequence: the next command finds it gone.
        session->Tcp->Stop();
        WaitUntil([&] { return !form->IdLAN->Connected(); });
        form->SendCommand("*CLS");
        status = " LAN Off-Line ";
        break;
    case TestLink::GPIB:
        session->Gpib->SetPresent(false);
        form->SendCommand("*CLS");
        status = " GPIB Off-Line ";
        break;
    }
    // Further steps of the same sequence meet the lost link quietly.
    form->SendCommand(":HOLD OFF");
    // By now a command and a read have followed the loss. The message list below must still hold a
    // single entry, so neither of them may report it again.
    form->ReadReply();
    EXPECT_EQ(form->OffLine, 1);
    EXPECT_EQ(form->Connected, 0);
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{OffLineText});
    EXPECT_EQ(form->StatusBar->SimpleText(), status);
    EXPECT_EQ(form->Caption(), "Tessivar");
    // With the link gone a measurement can't be started, but the connection settings are open
    // again, so the user can reconnect.
    EXPECT_FALSE(form->MeasItemStartBtn->isEnabled());
    EXPECT_TRUE(form->ConnectionSettingItem1->Enabled());
    // The lost link also empties the stored command, and the ":HOLD OFF" sent afterwards must not
    // fill it again.
    EXPECT_EQ(form->ExchangeState.LastCommand, "");
}

// The generator names each instance after its link, which makes a failure readable. GoogleTest
// needs these names to be unique and made of letters, digits and underscores, so a new link's name
// must keep to that.
INSTANTIATE_TEST_SUITE_P(Links, LinkTableTest,
                         ::testing::Values(TestLink::RS232, TestLink::USB, TestLink::LAN, TestLink::GPIB),
                         [](const auto& info) { return std::string(LinkName(info.param)); });

using LinkTest = SimFormTest;

// ---------------------------------------------------------------- pacing

TEST_F(LinkTest, SendCommandPausesAsThePacingTableSays)
{
    StartConnected(TestLink::RS232, "QEL-4201");
    ASSERT_EQ(form->Connected, 1);
    // Real time, so a loaded machine's delays stay small beside the pauses. The table itself is
    // ExchangeRules.PauseAfterACommand; here the pause must be taken, and no more than it.
    SetTimeScale(1);
    struct Case {
        const char* Command;
        byte Bulk, Poll, Report, Measuring;
        int Retry;
        int Pause;
    } cases[] = {{"*CLS", 0, 0, 0, 0, 0, 200},
                 {"*CLS", 0, 0, 0, 0, 2, 400},
                 {":numeric:header?", 0, 0, 0, 0, 3, 300},
                 {":NUMERIC:ITEM1 U", 1, 0, 0, 0, 3, 50},
                 {":NUMERIC:VALUE?", 0, 1, 0, 1, 0, 100},
                 {":NUMERIC:VALUE?", 0, 1, 1, 1, 0, 0}};
    // Every row sets all five inputs of the pause, so nothing carries over from the row before.
    // They are written straight into the form, and no measurement runs behind them.
    for (const Case& c : cases) {
        form->BulkSend = c.Bulk;
        form->ExchangeState.PollSending = c.Poll;
        form->TestReportMode = c.Report;
        form->Measuring = c.Measuring;
        form->ExchangeState.RetryCount = c.Retry;
        uint32_t start = GetTickCount();
        form->SendCommand(c.Command);
        // The difference is taken in unsigned arithmetic before the cast, so a tick counter that
        // wraps between the two calls still gives the right time.
        int took = static_cast<int>(GetTickCount() - start);
        EXPECT_GE(took, c.Pause) << c.Command;
        // The upper limit is what proves the short pauses. The bulk row has retry count 3, which
        // would cost a plain command 500 ms, but it must be back before 300. The row with no pause
        // must be back before 250.
        EXPECT_LT(took, c.Pause + 250) << c.Command;
    }
    EXPECT_EQ(form->ExchangeState.LastCommand, ":NUMERIC:VALUE?");
    // The flags were set by hand, so they are taken back by hand, and the form does not go into
    // tear-down marked as measuring.
    form->Measuring = 0;
    form->ExchangeState.PollSending = 0;
}

// The valid "*CLS" at the start gives the later checks something to hold on to: a refused command
// must neither reach the instrument nor replace LastCommand. A line break is refused both in the
// middle of the text and at its end.
TEST_F(LinkTest, EmptyOrMultiLineCommandsAreNotSent)
{
    StartConnected(TestLink::LAN, "QEL-4102");
    session->Instrument.ClearLog();
    form->SendCommand("*CLS");
    // Nothing sleeps here, so a large scale costs nothing and leaves a wide margin in real time:
    // a pause would take 200 program ms.
    const double scale = TimeScale();
    // At scale 10 one program ms lasts ten real ones, so the limit of 100 below is about a second
    // of real time, and a pause of 200 would be two.
    SetTimeScale(10);
    uint32_t start = GetTickCount();
    form->SendCommand("");
    EXPECT_LT(GetTickCount() - start, 100u);
    SetTimeScale(scale);
    form->SendCommand("*CLS\r\n:HOLD ON");
    form->SendCommand(":HOLD OFF\n");
    EXPECT_EQ(form->ExchangeState.LastCommand, "*CLS");
    EXPECT_EQ(session->Log(), Lines{"*CLS"});
}

// ---------------------------------------------------------------- reply completion

TEST_F(LinkTest, RepliesAreCompletedToTheirTerminator)
{
    StartConnected(TestLink::RS232, "QEL-4201");
    ASSERT_EQ(form->Connected, 1);
    const std::string query = ":SYSTem:FIRMware:DATE?";

    // A reply split across several reads is completed by the further reads.
    sim::Fault split = sim::Fault::Make(sim::FaultKind::SplitReply, ":SYSTEM:FIRMWARE:DATE?");
    // The second half comes 120 ms after the first, so one read can't collect the whole reply and
    // the completion reads have to fetch the rest.
    split.parts = 2;
    split.delayMs = 120;
    session->Instrument.AddFault(split);
    form->SendCommand(query);
    EXPECT_EQ(form->ReadReply(), "20200814");

    // A reply without its terminator comes back as received after four more reads.
    session->Instrument.AddFault(sim::Fault::Make(sim::FaultKind::NoTerminator, ":SYSTEM:FIRMWARE:DATE?"));
    form->SendCommand(query);
    uint32_t start = GetTickCount();
    EXPECT_EQ(form->ReadReply(), "20200814");
    // ReplyText takes only a reply that ended in its terminator. Here ReadReply still returns the
    // characters, but ReplyText stays empty, which tells the two cases apart.
    EXPECT_EQ(form->ExchangeState.ReplyText, "");
    // Four further reads in at least 200 ms, so about 50 ms for each.
    EXPECT_GE(GetTickCount() - start, 200u);

    // Nothing at all: an empty reply at once, without the completion reads (200 program ms). The
    // large scale leaves a wide margin in real time and costs nothing when nothing sleeps.
    session->Instrument.AddFault(sim::Fault::Make(sim::FaultKind::NoReply, ":SYSTEM:FIRMWARE:DATE?"));
    form->SendCommand(query);
    // The scale is changed only after the query has gone out. Before it, the 300 ms pause that
    // follows a query would be stretched to three seconds.
    const double scale = TimeScale();
    SetTimeScale(10);
    start = GetTickCount();
    EXPECT_EQ(form->ReadReply(), "");
    EXPECT_LT(GetTickCount() - start, 150u);
    SetTimeScale(scale);
    // A late, unterminated or missing reply on a serial line is not a lost link.
    EXPECT_EQ(form->OffLine, 0);
}

// The instrument is set to end its replies with CR before the form connects, so Start and Connect
// are called apart here and not through StartConnected.
TEST_F(LinkTest, CarriageReturnOnlyReplyIsRepairedUnderCrLf)
{
    Start(TestLink::RS232, "QEL-4201");
    session->Instrument.SetSerialTerminator(sim::Terminator::CR);
    session->Connect(*form);
    ASSERT_EQ(form->Connected, 1);
    // Terminator 3 is CR LF. It is set after connecting, so that nothing the connection finds out
    // about the line can replace it. The reply "20200814\r" then lacks its LF and has to pass
    // through the repair in FirstReadComplete.
    form->ReplyTerminator = 3;
    form->SendCommand(":SYSTem:FIRMware:DATE?");
    EXPECT_EQ(form->ReadReply(), "20200814");
}

// The same silence means different things on the two links. LAN waits about two seconds, returns
// an empty reply and stays connected, while a GPIB time-out counts as a lost link and shows the
// message.
TEST_F(LinkTest, LanWaitsForAReplyAndGpibTimesOut)
{
    StartConnected(TestLink::LAN, "QEL-4201");
    session->Instrument.AddFault(sim::Fault::Make(sim::FaultKind::NoReply, ":SYSTEM:FIRMWARE:DATE?"));
    form->SendCommand(":SYSTem:FIRMware:DATE?");
    uint32_t start = GetTickCount();
    EXPECT_EQ(form->ReadReply(), "");
    EXPECT_GE(GetTickCount() - start, 1900u);
    EXPECT_EQ(form->OffLine, 0);

    // The form goes first, while the simulated instrument it is connected to still exists.
    // StartConnected then builds a new pair for GPIB.
    form.reset();
    session.reset();
    StartConnected(TestLink::GPIB, "QEL-4201");
    ASSERT_EQ(form->Connected, 1);
    MessageBoxes::Clear();
    session->Instrument.AddFault(sim::Fault::Make(sim::FaultKind::GpibTimeout, ":SYSTEM:FIRMWARE:DATE?"));
    form->SendCommand(":SYSTem:FIRMware:DATE?");
    EXPECT_EQ(form->ReadReply(), "");
    EXPECT_EQ(form->OffLine, 1);
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{OffLineText});
}

// The instrument stays present here and only the write fails, with ENOL, the driver's code for no
// listener on the bus. This must end like an instrument that is gone.
TEST_F(LinkTest, GpibWriteErrorIsALostLink)
{
    StartConnected(TestLink::GPIB, "QEL-4201");
    ASSERT_EQ(form->Connected, 1);
    MessageBoxes::Clear();
    sim::Fault refused = sim::Fault::Make(sim::FaultKind::GpibWriteError, "*CLS");
    refused.gpibError = GPIB_ENOL;
    session->Instrument.AddFault(refused);
    form->SendCommand("*CLS");
    EXPECT_EQ(form->OffLine, 1);
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{OffLineText});
}

// ---------------------------------------------------------------- serial line watch

TEST_F(LinkTest, DsrChangeIsALostLinkOnlyWhileConnected)
{
    Start(TestLink::RS232, "QEL-4201");
    form->IOType = kIoRs232;
    form->QELCom->SetPortNum(SimSession::ComPort);
    form->QELCom->Open();
    form->QELCom->SimulateDsrChange();
    // There is no condition to wait for when nothing should happen, so the events are run for a
    // fixed time, long enough for a wrong report to arrive.
    PumpEvents(50);
    EXPECT_EQ(form->OffLine, 0);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    // Closed again so that Connect opens the port itself.
    form->QELCom->Close();

    session->Connect(*form);
    ASSERT_EQ(form->Connected, 1);
    form->QELCom->SimulateDsrChange();
    ASSERT_TRUE(WaitUntil([&] { return form->OffLine == 1; }));
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{OffLineText});
}

// The counterpart of the DSR test: the port is opened by hand here too and Connected was never
// set, yet a framing error still takes the program off line.
TEST_F(LinkTest, LineErrorIsAlwaysALostLink)
{
    Start(TestLink::RS232, "QEL-4201");
    form->QELCom->SetPortNum(SimSession::ComPort);
    form->QELCom->Open();
    form->QELCom->SimulateLineError(CE_FRAME);
    ASSERT_TRUE(WaitUntil([&] { return form->OffLine == 1; }));
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{OffLineText});
}

// No command is sent after the server stops, so the form has to notice the closed socket by
// itself. In the table test above it is a SendCommand that finds it.
TEST_F(LinkTest, PeerClosingTheTcpConnectionIsALostLink)
{
    StartConnected(TestLink::LAN, "QEL-4201");
    ASSERT_EQ(form->Connected, 1);
    // The range poll would meet the closed link with a send of its own first.
    form->WarnRangeTimer->SetEnabled(false);
    MessageBoxes::Clear();
    session->Tcp->Stop();
    ASSERT_TRUE(WaitUntil([&] { return form->Connected == 0; }));
    EXPECT_EQ(form->StatusBar->SimpleText(), " LAN Off-Line ");
    EXPECT_EQ(form->OffLine, 1);
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{OffLineText});
}

// ---------------------------------------------------------------- leaving

TEST_F(LinkTest, LeavingWhileMeasuringAsksTheOtherQuestionAndCancelStays)
{
    StartConnected(TestLink::LAN, "QEL-4201");
    session->Instrument.ClearLog();
    form->Measuring = 1;
    MessageBoxes::QueueAnswer(IDCANCEL);
    // Starts as true, so the test passes only if FormCloseQuery itself writes the refusal. The
    // tests that expect to leave start from false for the same reason.
    bool canClose = true;
    form->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(MessageBoxes::Texts(),
              std::vector<QString>{"The system being tested is determined to leave ?"});
    EXPECT_EQ(MessageBoxes::Shown().front().Flags, MB_OKCANCEL);
    EXPECT_TRUE(session->Log().empty());
    EXPECT_TRUE(form->IdLAN->Connected());
    form->Measuring = 0;
}

// The reader thread has to be stopped before the first shutdown command. If it still ran, a poll
// query could slip in between or behind them, and the end of the log would no longer match.
TEST_F(LinkTest, LeavingDuringARunEndsTheReaderBeforeTheShutdownCommands)
{
    const Lines shutdown = {":INTEGRATE:STOP", ":INTEGRATE:RESET", ":MEASURE:MHOLD OFF", "*CLS",
                            ":COMMunicate:REMote OFF"};
    // Only these two links have a reader thread. The serial links return a null Reader, as
    // link_kinds_test.cpp shows.
    for (TestLink link : {TestLink::LAN, TestLink::GPIB}) {
        SCOPED_TRACE(LinkName(link));
        StartConnected(link, "QEL-4201");
        ASSERT_EQ(form->Connected, 1);
        session->Instrument.ClearLog();
        MessageBoxes::QueueAnswer(IDCANCEL); // no log
        form->MeasItemStartBtn->Click();
        // Two poll queries in the log prove that the run is going on and that the reader is past
        // its first round when the form is asked to close.
        ASSERT_TRUE(WaitUntil([&] {
            Lines log = session->Log();
            return std::count(log.begin(), log.end(), ":NUMERIC:VALUE?") >= 2;
        }));
        MessageBoxes::QueueAnswer(IDOK);
        bool canClose = false;
        form->FormCloseQuery(canClose);
        EXPECT_TRUE(canClose);
        TIdThreadComponent* reader = form->ActiveLink->Reader();
        ASSERT_NE(reader, nullptr);
        EXPECT_TRUE(reader->Stopped());
        EXPECT_FALSE(reader->Running());
        // Nothing of the run comes after the shutdown commands.
        Lines log = session->Log();
        // This must be an ASSERT: with fewer than five entries the iterator arithmetic below would
        // step in front of the log's beginning.
        ASSERT_GE(log.size(), shutdown.size());
        // Only the last five entries are compared, because the number of poll queries before them
        // changes from run to run.
        EXPECT_EQ(Lines(log.end() - static_cast<long>(shutdown.size()), log.end()), shutdown);
        form.reset();
        session.reset();
    }
}

// The log is not cleared first, as nothing has been connected: it must be empty from the start,
// with none of the shutdown commands tried.
TEST_F(LinkTest, LeavingWhileDisconnectedSendsNothing)
{
    Start(TestLink::LAN, "QEL-4201");
    bool canClose = false;
    form->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(session->Log().empty());
}

// The form is closed directly after the hang-up, without waiting for OffLine. The loss may thus be
// met by the port's event or by a shutdown command, and whichever comes second must stay quiet.
TEST_F(LinkTest, LeavingOverADeadLinkShowsOneMessage)
{
    StartConnected(TestLink::RS232, "QEL-4201");
    ASSERT_EQ(form->Connected, 1);
    MessageBoxes::Clear();
    session->Pty->HangUp();
    bool canClose = false;
    form->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    std::vector<QString> texts = MessageBoxes::Texts();
    // Counts this one text and does not compare the whole list, since the question about leaving
    // may be in the list as well.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QString(OffLineText)), 1);
}

TEST_F(LinkTest, ChoosingUsbAgainAfterTheLineHungUpConnectsToTheNewLine)
{
    // Found by the fault soak: the USB choice sets its rate on the port still open on the hung-up
    // line, whose refusal escaped the click and ended the program.
    StartConnected(TestLink::USB, "QEL-4201");
    ASSERT_EQ(form->Connected, 1);
    session->Pty->HangUp();
    ASSERT_TRUE(WaitUntil([&] { return form->OffLine == 1; }));
    session->Pty->Stop();
    // A new line to the same instrument, exported under the same port number. The form's settings
    // stay as they were, but the port it still holds open belongs to the old line.
    session->Pty = std::make_unique<sim::PtySimServer>(session->Instrument);
    ASSERT_TRUE(session->Pty->Start());
    session->Pty->ExportAsComPort(SimSession::ComPort);

    EXPECT_NO_THROW(session->Connect(*form));
    EXPECT_EQ(form->Connected, 1);
    // USB has one fixed rate, so the new connection must run at it whatever the baud rate list
    // says.
    EXPECT_EQ(form->QELCom->Baudrate(), 115200);
}

// ---------------------------------------------------------------- connection panel

TEST_F(LinkTest, LinkChoiceRearrangesThePanel)
{
    Start(TestLink::LAN, "QEL-4201");
    TQELForm& f = *form;
    f.SerialPortClick();
    EXPECT_TRUE(f.ConnectionPanel->Visible());
    EXPECT_FALSE(f.SerialPort->Enabled());
    EXPECT_FALSE(f.QELPage->Enabled());

    // A choice other than the one USB forces, so that the end of the test can tell whether it was
    // kept.
    f.BaudRate->SetItemIndex(1);
    f.IOType_RG->UserSelect(1);
    EXPECT_EQ(f.IOType, 2);
    EXPECT_EQ(f.RS232USB_GB->Caption(), "USB");
    EXPECT_FALSE(f.BaudRate->Visible());
    // USB sets BaudRateIndex to 4, which is 115200, but leaves the hidden list alone. That is why
    // the list still stands at 1 when RS232 is chosen again below.
    EXPECT_EQ(f.BaudRateIndex, 4);
    EXPECT_EQ(f.QELCom->Baudrate(), 115200);
    EXPECT_EQ(f.LANIPAddressEdit->FontColor(), clGray);

    f.IOType_RG->UserSelect(2);
    EXPECT_EQ(f.IOType, 3);
    EXPECT_FALSE(f.RS232USB_GB->Enabled());
    EXPECT_TRUE(f.LAN_GB->Enabled());
    EXPECT_FALSE(f.GPIB_GB->Enabled());
    EXPECT_EQ(f.LANIPAddressEdit->FontColor(), clBlack);
    EXPECT_EQ(f.LANIPPortEdit->LabelFontColor(), clBlack);

    f.IOType_RG->UserSelect(3);
    EXPECT_EQ(f.IOType, 4);
    EXPECT_TRUE(f.GPIB_GB->Enabled());
    EXPECT_FALSE(f.LAN_GB->Enabled());

    f.IOType_RG->UserSelect(0);
    EXPECT_EQ(f.RS232USB_GB->Caption(), "RS232");
    EXPECT_TRUE(f.BaudRate->Visible());
    EXPECT_EQ(f.BaudRate->ItemIndex(), 1);

    // Cancel has to undo both locks that opening the panel set, on the connection button and on
    // the page behind it. Otherwise the form would stay unusable.
    f.SetComPortCancelBtn->Click();
    EXPECT_FALSE(f.ConnectionPanel->Visible());
    EXPECT_TRUE(f.SerialPort->Enabled());
    EXPECT_TRUE(f.QELPage->Enabled());
}

// The index is chosen before Connect, which reads it when it opens the port. Index 0 is 9600, and
// the status text must name the rate the port really got.
TEST_F(LinkTest, RsTwoThreeTwoOpensAtTheChosenBaudRate)
{
    Start(TestLink::RS232, "QEL-4102");
    form->BaudRate->SetItemIndex(0);
    session->Connect(*form);
    EXPECT_EQ(form->Connected, 1);
    EXPECT_EQ(form->BaudRateIndex, 0);
    EXPECT_EQ(form->QELCom->Baudrate(), 9600);
    EXPECT_TRUE(form->StatusBar->SimpleText().contains("Com Port: 7  /  Baud Rate: 9600"));
}

TEST_F(LinkTest, IpAddressChecks)
{
    Start(TestLink::LAN, "QEL-4102");
    struct Case {
        const char* Text;
        int Valid;
    } cases[] = {{"192.168.1.100", 1}, {"1...1", 1},   {"999.1.1.1", 1},        {"1.2.3", 0},
                 {"1.2.3.4.5", 0},     {"a.b.c.d", 0}, {"192.168.100.1000", 0}, {"", 0}};
    for (const Case& c : cases) {
        MessageBoxes::Clear();
        EXPECT_EQ(form->CheckIPAddress(c.Text), c.Valid) << c.Text;
        EXPECT_EQ(MessageBoxes::Texts().size(), c.Valid ? 0u : 1u) << c.Text;
        if (!c.Valid) {
            EXPECT_EQ(MessageBoxes::Texts().front(), "''IP Address'' Error!");
        }
    }
    MessageBoxes::Clear();
    form->LANIPAddressEdit->SetText("1.2");
    // The edit's own handler runs the same check on the text it holds and shows the same message.
    form->LANIPAddressEditEnter();
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{"''IP Address'' Error!"});
}

// "1...1" passes CheckIPAddress but not the stricter test made on OK. The panel stays open after
// the error, so the second half can correct the address in place and go on to the port.
TEST_F(LinkTest, AnAddressThatIsNoRealAddressConnectsNothing)
{
    Start(TestLink::LAN, "QEL-4102");
    form->SerialPortClick();
    form->IOType_RG->UserSelect(2);
    form->LANIPAddressEdit->SetText("1...1");
    form->LANIPPortEdit->SetText(QString::number(session->Tcp->Port()));
    form->SetConnectionOkBtn->Click();
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{"''IP Address'' Error!"});
    EXPECT_TRUE(form->ConnectionPanel->Visible());
    EXPECT_FALSE(form->IdLAN->Connected());

    MessageBoxes::Clear();
    form->LANIPAddressEdit->SetText("127.0.0.1");
    form->LANIPPortEdit->SetText("70000");
    form->SetConnectionOkBtn->Click();
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{"''Port'' Error!"});
    // Covers both attempts: neither the bad address nor the bad port may get as far as opening a
    // socket.
    EXPECT_EQ(session->Tcp->Accepted(), 0);
}

TEST_F(LinkTest, EveryRefusedTcpConnectionIsReported)
{
    Start(TestLink::LAN, "QEL-4102");
    // The number is read while the server still listens. After Stop nothing listens on that port,
    // so a connection to it is refused.
    int port = session->Tcp->Port();
    session->Tcp->Stop();
    // Each attempt tells its own failure, not only the first.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        MessageBoxes::Clear();
        form->SerialPortClick();
        form->IOType_RG->UserSelect(2);
        form->LANIPAddressEdit->SetText("127.0.0.1");
        form->LANIPPortEdit->SetText(QString::number(port));
        form->SetConnectionOkBtn->Click();
        EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{OffLineText});
        // Unlike a mistyped address, a refused connection closes the panel and gives the
        // connection button back. The second attempt therefore has to open the panel again.
        EXPECT_FALSE(form->ConnectionPanel->Visible());
        EXPECT_TRUE(form->SerialPort->Enabled());
        EXPECT_EQ(form->OffLine, 1);
    }
}

// Qt gives the keyboard focus only to a widget in the active window, so the form is shown and made
// active before the button can take it.
TEST_F(LinkTest, EnterOnTheFocusedOkConnects)
{
    Start(TestLink::LAN, "QEL-4201");
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    form->SerialPort->Click();
    form->IOType_RG->UserSelect(2);
    form->LANIPAddressEdit->SetText("127.0.0.1");
    form->LANIPPortEdit->SetText(QString::number(session->Tcp->Port()));
    form->SetConnectionOkBtn->setFocus(Qt::TabFocusReason);
    // Without the focus the key press below would prove nothing, so the test stops here.
    ASSERT_EQ(QApplication::focusWidget(), form->SetConnectionOkBtn);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form->SetConnectionOkBtn, &enter);
    EXPECT_TRUE(WaitUntil([&] { return form->Connected == 1; }));
    EXPECT_FALSE(form->ConnectionPanel->Visible());
}

// GoOffline ends the connection for the program but leaves the socket open. Connecting again must
// use that socket, so the server's count of accepted connections stays at 1.
TEST_F(LinkTest, SecondOkOnAnOpenTcpConnectionReusesIt)
{
    StartConnected(TestLink::LAN, "QEL-4201");
    ASSERT_EQ(form->Connected, 1);
    form->GoOffline();
    ASSERT_TRUE(form->IdLAN->Connected());
    session->Instrument.ClearLog();
    session->Connect(*form);
    EXPECT_EQ(session->Tcp->Accepted(), 1);
    EXPECT_EQ(form->Connected, 1);
    // The identification query is the fifth command of the new connection, so the full start-up
    // sequence runs again on the old socket. With a shorter log at() throws and the test fails
    // cleanly.
    EXPECT_EQ(session->Log().at(4), "*IDN?");
}

// The messages are cleared after the first connection, so the one left belongs to the second
// attempt. The panel must not stay open after the refusal.
TEST_F(LinkTest, OpenSerialPortWhileConnectedIsRefused)
{
    StartConnected(TestLink::RS232, "QEL-4201");
    ASSERT_EQ(form->Connected, 1);
    MessageBoxes::Clear();
    session->Connect(*form);
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{"Com port have been opened !"});
    EXPECT_FALSE(form->ConnectionPanel->Visible());
}

TEST_F(LinkTest, EverySerialPortThatCannotBeOpenedIsReported)
{
    Start(TestLink::RS232, "QEL-4201");
    // The variable sets the device behind COM port 7, the port that Connect uses. ScopedEnv keeps
    // it for both attempts.
    ScopedEnv device("TESSIVAR_COM7", std::string("/nonexistent/tty"));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        MessageBoxes::Clear();
        session->Connect(*form);
        EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{OffLineText});
        EXPECT_EQ(form->Connected, 0);
    }
}

// A refusal for lack of rights gives two messages: first one with the device path and the group
// that grants access, then the usual off-line text.
TEST_F(LinkTest, SerialPortWithoutPermissionNamesTheDevice)
{
    Start(TestLink::RS232, "QEL-4201");
    // The directory is made open to all, so the refusal comes from the file's own mode of 0 and
    // not from the path leading to it.
    QTemporaryDir dir;
    ::chmod(dir.path().toLocal8Bit().constData(), 0755);
    std::string path = dir.filePath("locked-tty").toStdString();
    ::close(::open(path.c_str(), O_CREAT | O_WRONLY, 0600));
    ::chmod(path.c_str(), 0);
    ScopedEnv device("TESSIVAR_COM7", path);
    // The port is opened on this thread: as root, look at the file as an ordinary user would.
    bool root = ::geteuid() == 0;
    // Root may open a file whatever its mode, so the test would find no refusal. On Linux setfsuid
    // changes the identity for file access in the calling thread only, and it is put back right
    // after Connect.
    if (root)
        ::setfsuid(65534);
    session->Connect(*form);
    if (root)
        ::setfsuid(0);
    std::vector<QString> texts = MessageBoxes::Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].contains(QString::fromStdString(path)));
    EXPECT_TRUE(texts[0].contains("dialout"));
    EXPECT_EQ(texts[1], OffLineText);
}

// ---------------------------------------------------------------- GPIB open

TEST_F(LinkTest, GpibDeviceWithoutAnInstrumentIsReleased)
{
    Start(TestLink::GPIB, "QEL-4201");
    form->SerialPortClick();
    form->IOType_RG->UserSelect(3);
    form->GPIBAddress->SetItemIndex(SimSession::GpibAddress); // one address past the instrument
    form->SetConnectionOkBtn->Click();
    std::vector<QString> texts = MessageBoxes::Texts();
    ASSERT_EQ(texts.size(), 1u);
    // Only the start and the end of the text are compared, so the status word between them may
    // differ. The error is 2, ENOL: no listener answered.
    EXPECT_TRUE(texts[0].startsWith("Error : Unable to clear device\n ibsta = 0x")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith("iberr = 2(ENOL)\n")) << texts[0].toStdString();
    EXPECT_EQ(form->GpibDevice, 0);
    EXPECT_FALSE(form->ConnectionPanel->Visible());
    EXPECT_EQ(form->StatusBar->SimpleText(), " GPIB Off-Line ");
    // The failed open has its own message and does not count as a lost link, so OffLine stays 0. A
    // refused TCP connection sets it to 1.
    EXPECT_EQ(form->OffLine, 0);
}

// The driver is loaded once for the whole process. If an earlier test has loaded it, the path set
// here would have no effect, so the test is skipped. It builds its form without a simulator
// session.
TEST(GpibLibrary, MissingDriverIsNamedAndTheOpenFails)
{
    if (Gpib.Loaded())
        GTEST_SKIP() << "the driver of this process is already loaded";
    ScopedEnv library("TESSIVAR_GPIB_LIBRARY", std::string("/nonexistent/libgpib-test.so"));
    MessageBoxes::Clear();
    TQELForm form;
    form.SerialPortClick();
    form.IOType_RG->UserSelect(3);
    form.SetConnectionOkBtn->Click();
    std::vector<QString> texts = MessageBoxes::Texts();
    // The missing library is named once, and the failed open adds no second message.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].contains("/nonexistent/libgpib-test.so"));
    EXPECT_EQ(form.GpibDevice, 0);
    EXPECT_EQ(form.StatusBar->SimpleText(), " GPIB Off-Line ");
}

} // namespace
