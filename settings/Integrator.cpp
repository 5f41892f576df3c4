// The integrator's buttons and status.
#include "app/Qel.h"

void TQELForm::SetIntegButtons(const std::string& state)
{
    if (state == "Start") {
        IntegStartBtn->SetEnabled(false);
        IntegStopBtn->SetEnabled(true);
        IntegResetBtn->SetEnabled(false);
    } else if (state == "Stop") {
        IntegStartBtn->SetEnabled(true);
        IntegStopBtn->SetEnabled(false);
        IntegResetBtn->SetEnabled(true);
    } else if (state == "Timeout") {
        IntegStartBtn->SetEnabled(false);
        IntegStopBtn->SetEnabled(false);
        IntegResetBtn->SetEnabled(true);
    } else {
        IntegStartBtn->SetEnabled(true);
        IntegStopBtn->SetEnabled(false);
        IntegResetBtn->SetEnabled(false);
    }
}

void TQELForm::ColorIntegStatus()
{
    TLabel* label =
        ModelClass == 1 ? MeasIntegStatusLab : (ModelClass == 2 ? MeasIntegStatusLab1 : MeasIntegStatusLab2);
    label->SetFontColor((Integrating || IntegStopping) ? clRed : clGray);
}
