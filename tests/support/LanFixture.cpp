// The start of the page tests: a LAN instrument of a chosen make and a window connected to it.
#include "support/LanFixture.h"

#include "platform/Clock.h"

void LanFormTest::StartLan(const LanInstrument& instrument)
{
    // The LAN read waits for the reply; a loaded machine gets some of its real time back.
    SetTimeScale(0.1);
    form.reset();
    session.reset();
    sim::ModelInfo info = SimModel(instrument.Model);
    if (!instrument.Firmware.empty())
        info.Firmware = instrument.Firmware;
    if (instrument.DAOption)
        info.DAOption = *instrument.DAOption;
    session = std::make_unique<SimSession>(TestLink::LAN, info);
    if (instrument.Ranges != StartRanges::AsMade || instrument.Preset) {
        sim::SettingsState state = session->Instrument.Memory();
        if (instrument.Ranges != StartRanges::AsMade)
            state = RangeStartState(state, info.ModelClass,
                                    instrument.Ranges == StartRanges::FreshListsFirstRanges);
        if (instrument.Preset)
            instrument.Preset(state);
        session->Instrument.SetMemory(state);
    }
    form = std::make_unique<TQELForm>();
}

::testing::AssertionResult LanFormTest::ConnectLan(const LanInstrument& instrument)
{
    StartLan(instrument);
    session->Connect(*form);
    if (form->Connected != 1) {
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << instrument.Model << " " << instrument.Firmware << " did not connect";
        for (const QString& text : MessageBoxes::Texts())
            failure << "; message: " << text.toStdString();
        return failure;
    }
    form->WarnRangeTimer->SetEnabled(false);
    MessageBoxes::Clear();
    session->Instrument.ClearLog();
    return ::testing::AssertionSuccess();
}
