// Identification of the instrument and the start-up sequence that brings it
// into the program's start state.
#include "app/Qel.h"

#include <exception>
#include <functional>

#include "link/Identification.h"
#include "link/IoType.h"
#include "link/Link.h"
#include "platform/Clock.h"

int TQELForm::InitializeInstrument()
{
    // Stop the instrument and ask who it is.
    ExchangeState.RetryCount = 0;
    for (const char* command :
         {":MEASURE:AVERAGING:COUNT 2", ":INTEGRATE:STOP", ":INTEGRATE:RESET", "*CLS", "*IDN?"}) {
        SendCommand(command);
        if (OffLine)
            return 0;
    }
    Sleep(1000);
    // On RS-232 the reply is taken as the port holds it, so its terminator can be learnt.
    auto readDirect = [this](std::string& reply) {
        try {
            reply = ActiveLink->ReadOnce({}, 0).Text;
            return true;
        } catch (const std::exception&) {
            ReportConnectionLost();
            return false;
        }
    };
    auto readSynchronous = [this](std::string& reply) {
        reply = ReadReply();
        return !OffLine;
    };
    // While the reply is empty the question goes out again, three more times at most;
    // then the instrument counts as lost. False when the sequence must end.
    auto askUntilAnswered = [this](std::string& reply, const std::function<bool(std::string&)>& askAgain) {
        while (reply.empty()) {
            if (ExchangeState.RetryCount >= 3) {
                ReportConnectionLost();
                return false;
            }
            ++ExchangeState.RetryCount;
            if (!askAgain(reply))
                return false;
        }
        return true;
    };
    std::string reply;
    if (!(IOType == kIoRs232 ? readDirect(reply) : readSynchronous(reply)))
        return 0;
    bool answered = askUntilAnswered(reply, [&](std::string& again) {
        SendCommand("*CLS");
        if (OffLine)
            return false;
        SendCommand("*IDN?");
        if (OffLine)
            return false;
        return (IOType == kIoRs232 && ModelClass >= 2) ? readDirect(again) : readSynchronous(again);
    });
    if (!answered)
        return 0;

    // The terminator, the fields and the model.
    if (IOType == kIoRs232)
        ReplyTerminator = LearnTerminator(reply, ReplyTerminator);
    IdnFields fields = SplitIdentification(reply);
    std::optional<SupportedModel> model = LookupModel(fields.Model);
    if (!model) {
        ShowWarning(QStringLiteral("The software for ''Tessivar'' !"));
        GoOffline();
        return 0;
    }
    ModelClass = model->ModelClass;
    if (model->HighCurrent)
        HighCurrentModel = 1;
    ModelName = fields.Model;
    ApplyModelLayout();
    MeasGroupBox->Repaint();

    // Header and verbose off, then the firmware.
    ExchangeState.RetryCount = 0;
    SendCommand(":COMMUNICATE:HEADER 0");
    if (OffLine)
        return 0;
    SendCommand(":COMMUNICATE:VERBOSE 0");
    if (OffLine)
        return 0;
    auto askDate = [&](std::string& date) {
        SendCommand(":SYSTem:FIRMware:DATE?");
        return !OffLine && readSynchronous(date);
    };
    std::string date;
    if (!askDate(date) || !askUntilAnswered(date, askDate))
        return 0;
    double version = FirmwareVersionOf(fields.Firmware);
    if (!FirmwareAccepted(ModelClass, version, FirmwareDateOf(date))) {
        ShowWarning(QStringLiteral("The firmware version is wrong !"));
        GoOffline();
        return 0;
    }
    Manufacturer = fields.Manufacturer;
    SerialNumber = fields.SerialNumber;
    FirmwareVersionText = fields.Firmware;
    FirmwareVersion = version;

    // The start-up settings.
    ListMeasItemScreenSync->SetCaption(
        ModelClass == 1 ? QStringLiteral("List Measure Item1 to Item8 and Screen Synchronize")
                        : QStringLiteral("List Measure Item1 to Item10 and Screen Synchronize"));
    SentDisplayPage() = 0;
    (ModelClass == 1 ? DisplayPage : DisplayPage1)->SetItemIndex(0);
    std::vector<const char*> startup = {":DISPlAY:PAGE MEAS", ":MEASURE:MHOLD OFF", ":HOLD OFF",
                                        ":INTEGRATE:STOP", ":INTEGRATE:RESET"};
    if (ModelClass >= 3)
        startup.insert(startup.end(),
                       {":INTEGRATE:ELEMENT 1", ":DISPlAY:NUMERIC:FORMAT VAL10", ":DISPlAY:NUMERIC:PAGE 1"});
    if (ModelClass >= 2)
        startup.insert(startup.end(), {":RATE 250ms", ":STORE:STATE OFF"});
    for (const char* command : startup) {
        SendCommand(command);
        if (OffLine)
            return 0;
    }

    // Settings memory, numeric items, calibration and range warning.
    if (RecallInstrumentSettings() != 1)
        return 0;
    int rows = ListItemCount;
    for (int row = 1; row <= rows; ++row)
        ListItemToCode(row);
    IntegState.IntegItemSetSent = 1;
    BuildNumericItemList();
    SaveSentItemList();
    SetNumericNumber();
    if (OffLine)
        return 0;
    BulkSend = 1;
    int count = ModelClass == 1 ? NumericItemList[0] : NumericItemList2[0];
    for (int position = 1; position <= count; ++position) {
        SendNumericItem(position);
        if (OffLine)
            return 0;
    }
    BulkSend = 0;
    VerifyNumericHeader();
    if (OffLine)
        return 0;
    // A position whose name did not come back right is sent again at the next set-up.
    ForgetUnverifiedPositions();
    ReadCalRecord();
    if (OffLine)
        return 0;
    QueryRangeWarning();
    if (OffLine)
        return 0;

    // The analog output option, the integrator lamp and the item boxes.
    if (ModelClass == 2 && ModelName != "QEL-4201E")
        QueryDA4Option();
    else if (ModelClass >= 3)
        QueryDA12Option();
    if (OffLine)
        return 0;
    ColorIntegStatus();
    UpdateItemBoxes(0);
    // The resends of the last exchange are behind us: the range-warning poll must not take them for
    // a lost link.
    ExchangeState.RetryCount = 0;
    return 1;
}
