// Reception of poll replies on the four links: the serial received-characters event,
// the GPIB and LAN reader passes, and the completion they share.
#include "app/Qel.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <span>
#include <string_view>

#include "measure/PollReply.h"
#include "platform/Clock.h"
#include "platform/GpibLibrary.h"
#include "platform/SerialPort.h"
#include "platform/TcpClient.h"
#include "platform/ThreadComponent.h"

namespace {

using Receiver = PollReceiver;

// Longest wait of an idle reader for its turn (program ms). Every hand-over wakes it; the bound
// only makes a wake that went astray cost a delay instead of a reply.
constexpr int kTurnWaitMs = 1000;

std::span<std::uint8_t> DataArea(TQELForm& f)
{
    return {f.ExchangeState.ReplyBuffer.data(), kReplyDataAreaSize};
}

std::span<std::uint8_t> ReadWindow(TQELForm& f)
{
    return {f.ExchangeState.ReplyBuffer.data() + kReplyDataAreaSize, kReplyReadWindowSize};
}

std::string_view AsText(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The entry test. The flags come first: the main thread may be writing `LastCommand` whenever the
// turn is not the receiver's, and it hands the turn over by setting `ReplyHandled` before it
// clears `IntegActionPending`.
bool ReplyExpected(const TQELForm& f)
{
    if (f.IntegState.IntegActionPending == 1 || f.ExchangeState.ReplyHandled == 1)
        return false;
    if (!f.Measuring && !f.IntegState.Integrating && !f.IntegState.IntegStopping)
        return false;
    return IsPollQueryOfClass(f.ExchangeState.LastCommand, f.ModelClass, f.WaveElement);
}

// A reader pass goes on only while its thread runs, the link is up and the turn is still the
// receiver's; bytes that arrive otherwise stay in the transport.
bool ReaderMayGoOn(const TQELForm& f, const TIdThreadComponent& thread)
{
    return thread.Active() && !f.OffLine && ReplyExpected(f);
}

// Runs a main-thread step: at once on the serial link, through the blocking hand-over from a
// reader. False when the reader was stopped before the main thread took the step up.
bool OnMainThread(Receiver receiver, TIdThreadComponent* thread, const std::function<void()>& step)
{
    if (receiver == Receiver::Serial || thread == nullptr) {
        step();
        return true;
    }
    return thread->Synchronize(step);
}

// Appends received bytes to the reply of the present kind; true when the reply is complete.
// Every append is bounded: what does not fit is dropped and the reply can no longer complete.
bool Assemble(TQELForm& f, Receiver receiver, std::string_view bytes)
{
    PollReplyContext context;
    context.Receiver = receiver;
    context.IoType = f.IOType;
    context.ModelClass = f.ModelClass;
    context.ReplyTerminator = f.ReplyTerminator;
    context.Block = f.ExchangeState.ReplyMode == 2;
    if (context.Block)
        context.Kind = PollReplyKindOf(f.ExchangeState.LastCommand, f.ModelClass, f.WaveElement);
    bool overrun = f.ExchangeState.ReplyOverrun != 0;
    const bool complete = AssemblePollReply(
        context, {f.ExchangeState.ReplyText, DataArea(f), f.ExchangeState.ReplyLength, overrun}, bytes);
    f.ExchangeState.ReplyOverrun = overrun ? 1 : 0;
    return complete;
}

// A reply that did not come is given up (GPIB and LAN; main thread).
void GiveUpReply(TQELForm& f)
{
    // The standby power test asks for the numeric values only.
    if (!f.TestReportMode)
        f.NextReplyMode();
    f.ExchangeState.ReplyHandled = 1;
    ++f.ExchangeState.TimeoutRounds;
    f.ExchangeState.TimeoutCount = 0;
    f.ExchangeState.PendingWaitTicks = 0;
}

// The end of an integration-only run, on the reply to its last poll after the stop (main thread).
void EndIntegrationRun(TQELForm& f, Receiver receiver)
{
    if (f.ReplyRejected || !f.IntegState.IntegStopping || !f.IntegState.IntegFinished)
        return;
    f.IntegState.IntegFinished = 0;
    if (f.LogCheck->Checked())
        f.LogState.IntegLogStop = 1;
    if (f.Measuring)
        return;
    if (f.LogCheck->Checked())
        f.LogState.LogStopRequested = 1;
    f.MeasTimer->SetEnabled(false);
    f.LedPhase = 0;
    f.SetMeasureLed("Red");
    if (receiver != Receiver::Serial)
        f.StopReaderThread(); // we run inside its hand-over: it ends its pass after us
    f.ExchangeState.ReplyHandled = 0;
    f.ExchangeState.TimeoutCount = 0;
    f.ExchangeState.TimeoutRounds = 0;
    f.SetMeasureControlsEnabled();
    if (f.QELPage->ActivePageIndex() == 0) {
        f.WarnRangeTimer->SetEnabled(true);
        f.RangePollPaused = 0;
    }
}

// The text steps of a numeric or harmonics reply: the line check, the handler, the next kind
// and the turn given back (main thread).
void TextSteps(TQELForm& f, Receiver receiver, PollReplyKind kind)
{
    f.ExchangeState.ReplyInProgress = 1;
    const bool numeric = kind == PollReplyKind::Numeric;
    int expected = numeric ? (f.ModelClass == 1 ? f.NumericItemList[0] : f.NumericItemList2[0])
                           : HarmonicsCommaCount(f.ModelClass);
    TextReplyScan scan = ScanTextReply(f.ExchangeState.ReplyText,
                                       receiver == Receiver::Serial ? TextLink::Serial : TextLink::GpibLan,
                                       f.ReplyTerminator, expected, numeric);
    // A line with the wrong count or a broken terminator: the next tick asks again.
    if (scan.Malformed && f.IntegState.IntegActionPending != 1)
        f.ExchangeState.ReplyHandled = 1;
    // The serial receiver zeroes the first 3072 bytes when it moves on to the waveform.
    const int zeroBytes = receiver == Receiver::Serial ? 3072 : 5120;
    if (scan.Found) {
        f.ExchangeState.ReplyText = scan.Text;
        if (f.ExchangeState.ReplyMode == 0) {
            if (f.TestReportMode) {
                f.HandleReportReply(receiver == Receiver::Serial);
            } else {
                if (receiver == Receiver::Serial)
                    f.ProcessNumericReply();
                else
                    f.SyncProcessNumericReply();
                if (f.Measuring && !f.ReplyRejected)
                    f.NextReplyMode(zeroBytes);
                else if (!f.Measuring && f.IntegState.Integrating)
                    f.ExchangeState.ReplyMode = 0;
                EndIntegrationRun(f, receiver);
            }
        } else if (f.ExchangeState.ReplyMode == 1) {
            if (receiver == Receiver::Serial)
                f.ProcessHarmonicsReply();
            else
                f.SyncProcessHarmonicsReply();
            if (f.Measuring && !f.ReplyRejected)
                f.NextReplyMode(zeroBytes);
            else if (!f.Measuring && !f.ReplyRejected)
                f.ExchangeState.ReplyMode = 0;
        }
    } else if (kind == PollReplyKind::Harmonics && scan.Malformed && f.CountHarmonicsRejection()) {
        // A harmonics line of the wrong length is a rejected reply too: the third lets the poll go on.
        if (f.Measuring)
            f.NextReplyMode(zeroBytes);
        else
            f.ExchangeState.ReplyMode = 0;
    }
    // After the last poll of an integration stop the turn stays here and the poll stops asking.
    if (f.IntegState.IntegActionPending == 0 &&
        (f.Measuring || f.IntegState.Integrating ||
         (f.IntegState.IntegStopping && f.IntegState.IntegStopPolls < f.IntegState.IntegStopPollLimit)))
        f.ExchangeState.ReplyHandled = 1;
    f.ExchangeState.ReplyInProgress = 0;
    f.ExchangeState.PendingWaitTicks = 0;
}

// The waveform steps of a complete block. Returns after the current half's query is out, or
// after the block was decoded or dropped.
void WaveformSteps(TQELForm& f, Receiver receiver, TIdThreadComponent* thread, PollReplyKind kind)
{
    f.ExchangeState.ReplyInProgress = 1;
    const bool overrun = f.ExchangeState.ReplyOverrun != 0;
    if (kind == PollReplyKind::WaveVoltage &&
        IsVoltageHalfComplete(f.IOType, f.ModelClass, DataArea(f), f.ExchangeState.ReplyLength, overrun)) {
        // The current half overwrites the voltage half's CR LF.
        f.ExchangeState.ReplyLength -= 2;
        f.ExchangeState.PollSending = 1;
        f.SendCommand(PollQueriesFor(f.ModelClass, f.WaveElement).WaveCurrent);
        if (f.OffLine || (thread != nullptr && !thread->Active())) {
            f.ExchangeState.PollSending = 0;
            f.ExchangeState.ReplyInProgress = 0;
            return;
        }
        if (receiver == Receiver::Serial)
            Sleep(100);
        f.ExchangeState.PollSending = 0;
        f.ExchangeState.ReplyHandled = 0;
        f.ExchangeState.ReplyInProgress = 0;
        return;
    }
    const bool decodable = IsWholeBlockDecodable(f.IOType, f.ModelClass, kind, DataArea(f),
                                                 f.ExchangeState.ReplyLength, overrun);
    OnMainThread(receiver, thread, [&f, receiver, decodable] {
        if (decodable) {
            switch (receiver) {
            case Receiver::Serial:
                f.ProcessWaveformReply();
                break;
            case Receiver::Lan:
                f.SyncProcessWaveformReplyLan();
                break;
            case Receiver::Gpib:
                f.SyncProcessWaveformReplyGpib();
                break;
            }
            if (f.ModelClass >= 3)
                f.WaveElement = (f.WaveElement + 1) % 3;
        }
        // Decoded or not, the cycle returns to the numeric values.
        if (f.IntegState.IntegActionPending != 1)
            f.ExchangeState.ReplyHandled = 1;
        f.ExchangeState.ReplyMode = 0;
        f.ExchangeState.ReplyLength = 0;
        f.ExchangeState.ReplyOverrun = 0;
        std::fill_n(f.ExchangeState.ReplyBuffer.begin(), receiver == Receiver::Gpib ? 5120 : 3072, 0);
        f.ExchangeState.ReplyInProgress = 0;
        f.ExchangeState.PendingWaitTicks = 0;
    });
}

// The completion of a complete reply.
void CompleteReply(TQELForm& f, Receiver receiver, TIdThreadComponent* thread)
{
    if (receiver == Receiver::Serial) {
        f.ExchangeState.TimeoutRounds = 0;
        f.ExchangeState.TimeoutCount = 0;
    }
    // An integration-only run on classes 1-2 drains the instrument's error queue after each reply.
    if (f.ModelClass <= 2 && !f.TestReportMode && !f.Measuring)
        f.ClearErrorQueue();
    if (f.OffLine || (thread != nullptr && !thread->Active()))
        return;
    PollReplyKind kind = PollReplyKindOf(f.ExchangeState.LastCommand, f.ModelClass, f.WaveElement);
    if (IsWaveformKind(kind))
        WaveformSteps(f, receiver, thread, kind);
    else if (kind == PollReplyKind::Numeric || kind == PollReplyKind::Harmonics)
        OnMainThread(receiver, thread, [&f, receiver, kind] { TextSteps(f, receiver, kind); });
}

void LanPass(TQELForm& f)
{
    TIdThreadComponent& thread = *f.LanThread;
    TTcpIo& io = f.IdLAN->Io();
    for (;;) {
        if (io.InputBufferIsEmpty()) {
            io.CheckForDataOnSource(1000);
            if (++f.ExchangeState.TimeoutCount > 10 && ReaderMayGoOn(f, thread))
                thread.Synchronize([&f] { GiveUpReply(f); });
            return;
        }
        // The turn may have changed while the pass waited: bytes that are not ours stay.
        if (!ReaderMayGoOn(f, thread))
            return;
        f.ExchangeState.TimeoutCount = 0;
        f.ExchangeState.TimeoutRounds = 0;
        f.ExchangeState.ReplyInProgress = 1;
        std::string bytes = io.ReadString(io.InputBufferSize());
        bool complete = Assemble(f, Receiver::Lan, bytes);
        f.ExchangeState.ReplyInProgress = 0;
        f.ExchangeState.PendingWaitTicks = 0;
        if (complete) {
            CompleteReply(f, Receiver::Lan, &thread);
            return;
        }
    }
}

void GpibPass(TQELForm& f)
{
    TIdThreadComponent& thread = *f.GpibThread;
    std::span<std::uint8_t> window = ReadWindow(f);
    for (;;) {
        int status = Gpib.ibrd(f.GpibDevice, window.data(), static_cast<long>(window.size()));
        if (!ReaderMayGoOn(f, thread))
            return;
        if (status & (GPIB_ERR | GPIB_TIMO)) {
            // Counted since the query went out; a good read does not reset it.
            if (++f.ExchangeState.TimeoutCount > 3)
                thread.Synchronize([&f] { GiveUpReply(f); });
            return;
        }
        f.ExchangeState.TimeoutRounds = 0;
        f.ExchangeState.ReplyInProgress = 1;
        // The chunk is the bytes counted, up to a zero byte; a full window is not terminated
        // behind its end.
        std::string_view chunk = AsText(GpibChunk(window, Gpib.Ibcnt()));
        bool complete = Assemble(f, Receiver::Gpib, chunk);
        f.ExchangeState.ReplyInProgress = 0;
        f.ExchangeState.PendingWaitTicks = 0;
        if (complete) {
            CompleteReply(f, Receiver::Gpib, &thread);
            return;
        }
    }
}

// One reader pass with its entry test, its lost-link handling and, when the turn is not the
// reader's, the wait until the poll hands it over (or the thread is stopped). A pass that ends
// with its thread stopped tells the window that the reader has left the link.
void ReaderPass(TQELForm& f, TIdThreadComponent& thread, void (*pass)(TQELForm&))
{
    f.ExchangeState.ReaderInPass = 1;
    const bool idle = !ReaderMayGoOn(f, thread);
    bool lost = false;
    if (!idle) {
        try {
            pass(f);
        } catch (const std::exception&) {
            lost = true;
        }
    }
    f.ExchangeState.ReaderInPass = 0;
    // Reported on the main thread; the report stops the thread.
    if (lost)
        f.ReportConnectionLost();
    if (!thread.Active())
        f.NoticeReaderLeft();
    else if (idle)
        thread.WaitForWake(kTurnWaitMs); // out of the pass: nothing that waits for a pass's end waits here
}

} // namespace

void TQELForm::QELComRxChar(int count)
{
    if (!ReplyExpected(*this)) {
        QELCom->PurgeRead();
        if (IntegState.IntegActionPending == 1)
            Sleep(100);
        return;
    }
    ExchangeState.ReplyInProgress = 1;
    bool complete = false;
    if (ExchangeState.ReplyMode == 2) {
        // The port may hold more than the read window: it is read window by window.
        std::span<std::uint8_t> window = ReadWindow(*this);
        bool any = false;
        for (;;) {
            int read = QELCom->ReadBuf(window.data(), static_cast<int>(window.size()));
            if (read <= 0)
                break;
            any = true;
            complete = Assemble(*this, Receiver::Serial, AsText(window.first(static_cast<size_t>(read))));
            std::fill_n(window.begin(), read, 0);
        }
        if (!any)
            complete = Assemble(*this, Receiver::Serial, {});
    } else {
        complete = Assemble(*this, Receiver::Serial, QELCom->ReadText());
    }
    ExchangeState.ReplyInProgress = 0;
    ExchangeState.PendingWaitTicks = 0;
    (void)count;
    if (complete)
        CompleteReply(*this, Receiver::Serial, nullptr);
}

void TQELForm::GpibThreadRun() { ReaderPass(*this, *GpibThread, GpibPass); }

void TQELForm::LanThreadRun() { ReaderPass(*this, *LanThread, LanPass); }
