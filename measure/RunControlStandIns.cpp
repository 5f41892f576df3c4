// Stand-ins for the control states of a run: the measuring LED and the locking of the
// Measure page's controls (the settings pages' colours come with the control states).
#include "app/Qel.h"

void TQELForm::SetMeasureLed(const std::string& colour)
{
    TVrBlinkLed* led = ModelClass == 1 ? MeasStatusLed : (ModelClass == 2 ? MeasStatusLed1 : MeasStatusLed2);
    led->SetColor(colour == "Lime" ? clLime : clRed);
}

void TQELForm::SetMeasureControlsEnabled()
{
    const bool measuring = Measuring != 0;
    const bool integrating = Integrating != 0;
    const bool stopping = IntegStopping != 0;
    const bool idle = !measuring && !integrating && !stopping;
    if (measuring || (integrating && !stopping)) {
        IntegMode->SetEnabled(false);
        if (IntegMode->ItemIndex() >= 1) IntegSetTimeBox->SetEnabled(false);
    } else if (idle) {
        IntegMode->SetEnabled(true);
        if (IntegMode->ItemIndex() >= 1) IntegSetTimeBox->SetEnabled(true);
    }
    ListMeasItemScreenSync->SetEnabled(idle);
    const bool listLocked = measuring || StoppedWhileIntegrating;
    EnlargePanel->SetEnabled(!listLocked);
    (ModelClass >= 3 ? ListMeasGrid1 : ListMeasGrid)->SetEditing(!listLocked);
    InsertItemBtn->SetEnabled(!listLocked);
    DelItemBtn->SetEnabled(!listLocked);
    if (measuring)
        GraphGroupBox->SetEnabled(false);
    else if (idle)
        GraphGroupBox->SetEnabled(true);
    if (LogCheck->Checked() && (measuring || (integrating && !stopping)))
        LogGroupBox->SetEnabled(false);
    else if (idle)
        LogGroupBox->SetEnabled(true);
}
