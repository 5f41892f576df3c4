// The calibration record and the analog output option, read at connection.
#include "app/Qel.h"

#include "recall/CalRecord.h"

// Reads each record of the model class in turn, with one query and up to three resends until the
// reply has the expected number of fields, then hands it to StoreCalRecord. Going offline ends the
// whole read; records stored before that stay.
void TQELForm::ReadCalRecord()
{
    for (int element : CalRecordElements(ModelClass)) {
        CalRecordExchange exchange = CalRecordExchangeFor(ModelClass, element);
        // The counter is shared with other exchanges, and WarnRangeTimerTimer takes 3 or more as a
        // lost link, so each record starts again from 0.
        ExchangeState.RetryCount = 0;
        SendCommand(exchange.Command);
        if (OffLine)
            return;
        WaitSerialTransmit(static_cast<unsigned>(exchange.FirstWait));
        std::string reply = ReadReply();
        if (OffLine)
            return;
        bool complete = true;
        while (CountCalFields(reply) != exchange.FieldCount) {
            if (ExchangeState.RetryCount >= 3) {
                // Giving up skips this element only: its row keeps what it held and the next
                // element is still read.
                complete = false;
                break;
            }
            SendCommand(exchange.Command);
            if (OffLine)
                return;
            WaitSerialTransmit(static_cast<unsigned>(exchange.ResendWait));
            reply = ReadReply();
            if (OffLine)
                return;
            ++ExchangeState.RetryCount;
        }
        // The result needs no check, because the field count and the element already satisfy both
        // conditions under which it would be false.
        if (complete)
            StoreCalRecord(CalCoefficients, ModelClass, element, reply);
    }
}

// "*OPT?" with up to three resends on an empty reply; empty when none came.
std::string TQELForm::QueryOptions()
{
    ExchangeState.RetryCount = 0;
    SendCommand("*OPT?");
    if (OffLine)
        return {};
    std::string reply = ReadReply();
    if (OffLine)
        return {};
    while (reply.empty()) {
        if (ExchangeState.RetryCount >= 3)
            return {};
        SendCommand("*OPT?");
        if (OffLine)
            return {};
        reply = ReadReply();
        if (OffLine)
            return {};
        ++ExchangeState.RetryCount;
    }
    return reply;
}

void TQELForm::QueryDA4Option() { ApplyDA4Option(QueryOptions()); }

// An empty reply means the query failed, not that the option is absent, so the group box, flag and
// choosers stay as they are.
void TQELForm::ApplyDA4Option(const std::string& reply)
{
    if (reply.empty())
        return;
    // Only the end of the reply counts. The length test comes first because compare throws when
    // its start position lies beyond the text.
    bool fitted = reply.size() >= 3 && reply.compare(reply.size() - 3, 3, "DA4") == 0;
    DAGroupBox->SetEnabled(fitted);
    DAOptionFitted = fitted ? 1 : 0;
    // The choosers are set whether or not the option is fitted, from the items that
    // ApplyRecalledSettings2 also keeps in SentSettings2.
    for (int channel = 1; channel <= 4; ++channel)
        DACH[channel]->SetItemIndex(SentSettings2[Settings2::DAChannel(channel)]);
}

void TQELForm::QueryDA12Option() { ApplyDA12Option(QueryOptions()); }

void TQELForm::ApplyDA12Option(const std::string& reply)
{
    if (reply.empty())
        return;
    // Four characters are compared here, so a reply ending in "DA4" does not pass as "DA12", nor
    // the reverse in ApplyDA4Option.
    bool fitted = reply.size() >= 4 && reply.compare(reply.size() - 4, 4, "DA12") == 0;
    DAGroupBox->SetEnabled(fitted);
    DAOptionFitted = fitted ? 1 : 0;
    for (int channel = 1; channel <= 12; ++channel) {
        // These two pointers are not local to the loop; after it they are left on channel 12.
        DAChannelCombo = DACH_1[static_cast<size_t>(channel)];
        DAElementCombo = DACH_Elem[static_cast<size_t>(channel)];
        DAChannelCombo->SetItemIndex(SentSettings34[Settings34::DAChannelItem(channel)]);
        DAElementCombo->SetItemIndex(SentSettings34[Settings34::DAChannelElement(channel)]);
    }
}
