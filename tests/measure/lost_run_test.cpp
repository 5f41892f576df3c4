// A run whose link is lost: the window says so and no longer looks as if it measured, on the
// serial links and on LAN alike; and the next connection gives back a window in its idle state.
#include <QApplication>

#include "measure/RunFixture.h"
#include "platform/ThreadComponent.h"

namespace {

const char* const kOffLineText = "''Tessivar'' Connection Off-Line !\n";

class LostRun : public RunTest, public ::testing::WithParamInterface<TestLink>
{
protected:
    // Starts a run and breaks the link right after a tick that lit the lamp; the ticks after the
    // break do nothing, so what the lamp shows at the end is what going off-line left.
    void RunAndBreakWhileLit(const std::string& model)
    {
        PressStart();
        ASSERT_EQ(form->Measuring, 1) << Texts();
        MessageBoxes::Clear();
        TVrBlinkLed* lamp = Lamp();
        form->MeasTimer->OnTimer = [this, lamp] {
            if (broken)
                return;
            form->MeasTimerTimer();
            if (lamp->Color() == clLime && ticksSeen++ >= 2) {
                broken = true;
                Break();
            }
        };
        ASSERT_TRUE(WaitUntil([&] { return broken && form->Connected == 0; }, 30000)) << model << Texts();
        QApplication::processEvents();
    }

    void Break()
    {
        switch (session->Link) {
        case TestLink::RS232:
        case TestLink::USB:
            session->Pty->HangUp();
            break;
        case TestLink::LAN:
            // The instrument closes its end.
            session->Tcp->Stop();
            break;
        case TestLink::GPIB:
            session->Gpib->SetPresent(false);
            break;
        }
    }

    TVrBlinkLed* Lamp() const
    {
        return form->ModelClass == 1 ? form->MeasStatusLed
                                     : (form->ModelClass == 2 ? form->MeasStatusLed1 : form->MeasStatusLed2);
    }

    bool broken = false;
    int ticksSeen = 0;
};

TEST_P(LostRun, TheWindowSaysTheLinkIsLostAndTheRunLooksStopped)
{
    ASSERT_TRUE(Connect(GetParam(), "QEL-4201"));
    ASSERT_NO_FATAL_FAILURE(RunAndBreakWhileLit("QEL-4201"));
    EXPECT_EQ(Texts(), kOffLineText);
    EXPECT_EQ(form->OffLine, 1);
    EXPECT_EQ(Lamp()->Color(), clRed);
    EXPECT_FALSE(form->MeasTimer->Enabled());
    EXPECT_FALSE(form->MeasItemStartBtn->isEnabled());
    EXPECT_FALSE(form->MeasItemStopBtn->isEnabled());
    EXPECT_TRUE(form->ConnectionSettingItem1->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Links, LostRun, ::testing::Values(TestLink::RS232, TestLink::LAN),
                         [](const auto& info) { return std::string(LinkName(info.param)); });

class Reconnection : public LostRun
{
};

TEST_P(Reconnection, AfterALostRunEveryControlIsIdleAgain)
{
    const std::string model = GetParam() == TestLink::LAN ? "QEL-4203" : "QEL-4102";
    ASSERT_TRUE(Connect(GetParam(), model));
    TQELForm& f = *form;
    const bool classOne = f.ModelClass == 1;
    TGroupBox* settings = classOne ? f.TempSysConfigGroupBox : f.TempSysConfigGroupBox1;
    // A file loaded before names the settings group.
    settings->SetCaption(QStringLiteral("Bench_SysConfig.txt"));
    // A manual voltage range, painted locked by the run.
    TCheckBox* voltAuto = classOne ? f.VoltAutoCheckBox : f.VoltAutoCheckBox1;
    TRadioGroup* voltRange = classOne ? f.VoltRange : f.VoltRange2;
    voltAuto->SetCheckedNoClick(false);
    ASSERT_NO_FATAL_FAILURE(RunAndBreakWhileLit(model));
    ASSERT_FALSE(settings->isEnabled());
    ASSERT_EQ(voltRange->FontColor(), clRed);

    // The instrument comes back; the user connects again.
    const TestLink link = session->Link;
    session.reset();
    session = std::make_unique<SimSession>(link, SimModel(model));
    MessageBoxes::Clear();
    session->Connect(f);
    ASSERT_EQ(f.Connected, 1) << Texts();
    QApplication::processEvents();

    EXPECT_TRUE(settings->isEnabled());
    EXPECT_EQ(settings->Caption(), "Temp");
    for (QWidget* control : std::initializer_list<QWidget*>{
             classOne ? f.SysConfigSaveBtn : f.SysConfigSaveBtn1,
             classOne ? f.SysConfigLoadBtn : f.SysConfigLoadBtn1,
             classOne ? f.ConfigDefaultBtn : f.ConfigDefaultBtn1, classOne ? f.SkipEditBtn : f.SkipEditBtn1,
             f.IntegMode, f.InsertItemBtn, f.DelItemBtn, f.ListMeasItemScreenSync, f.EnlargePanel,
             f.GraphGroupBox, f.LogGroupBox, f.MeasItemStartBtn})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(f.MeasItemStopBtn->isEnabled());
    if (f.TestReportItem2->Visible()) {
        EXPECT_TRUE(f.TestReportItem2->Enabled());
    }
    // The settings read as changeable; the range the instrument holds on Auto no longer reads as
    // locked.
    EXPECT_EQ((classOne ? f.MeasMode : f.MeasMode1)->FontColor(), clLime);
    ASSERT_TRUE(voltAuto->Checked());
    EXPECT_NE(voltRange->FontColor(), clRed);
    EXPECT_EQ(f.Measuring, 0);
}

INSTANTIATE_TEST_SUITE_P(Links, Reconnection, ::testing::Values(TestLink::RS232, TestLink::LAN),
                         [](const auto& info) { return std::string(LinkName(info.param)); });

} // namespace
