// The analog output against the simulated instrument through the page controls: the two
// preconfigured formats and the channels they set, each channel's item and element, the rated
// integration time with its validators, the lists refilled from the caches, the option gate, and
// the repeated format that stops at a lost link.
#include <string>
#include <vector>

#include "settings/SettingsFixture.h"

using sim::Fault;
using sim::FaultKind;
using Strings = std::vector<std::string>;

namespace {

// Each test connects a window, changes the page's controls or calls a setter directly, and
// compares the transcript with the exact lines expected. The setters send only what differs from
// the last sent values, held in SentSettings2 for class 2 and SentSettings34 for classes 3 and 4.
// A test therefore has to bring cache, page and instrument into a known state first, and clear the
// log before the step it checks.
class AnalogOutputTest : public SettingsSimTest
{
protected:
    // The class 2 channels as the instrument and the caches have them after a Normal format.
    void StartFromNormal()
    {
        // Item indexes for channels 1 to 4. The array counts from 0 and the channels from 1, hence
        // the channel - 1 below.
        const int normal[] = {0, 1, 2, 7};
        for (int channel = 1; channel <= 4; ++channel) {
            form->SentSettings2[Settings2::DAChannel(channel)] = normal[channel - 1];
            form->DACH[channel]->SetItemIndex(normal[channel - 1]);
        }
        form->SentSettings2[Settings2::SentDAPreset] = 0;
        // The preset goes straight to the simulator, not through the window, so the instrument
        // agrees with the cache and the page filled above.
        Instrument().Handle(":AOUTPUT:PRESET NORMAL", sim::Link::Tcp);
        ClearLog();
    }

    // The two lines of one accepted channel setting, the command and its read-back query:
    // Channel(3, "P") gives ":AOUTPUT:NORMAL:CHANNEL3 P" and ":AOUTPUT:NORMAL:CHANNEL3?".
    static Strings Channel(int n, const std::string& token)
    {
        const std::string header = ":AOUTPUT:NORMAL:CHANNEL" + std::to_string(n);
        return {header + " " + token, header + "?"};
    }
};

// Neither 0 nor 1, the values the handlers write to InputInvalid, so finding 7 afterwards proves
// that the mark was not written.
constexpr byte kUntouched = 7;

} // namespace

TEST_F(AnalogOutputTest, IntegratorAfterNormalOnClassTwoSendsThePresetAndTheChannelsThatChange)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    ASSERT_EQ(form->DAOptionFitted, 1);
    StartFromNormal();
    form->DAFormat->UserSelect(1);
    // Channel 4 has item 7 in both formats, so it adds no lines. The preset goes out without a
    // query.
    EXPECT_EQ(Log(),
              Lines({{":AOUTPUT:PRESET INTEGRATE"}, Channel(1, "P"), Channel(2, "WH"), Channel(3, "AH")}));
    const int integ[] = {2, 11, 14, 7};
    for (int channel = 1; channel <= 4; ++channel) {
        EXPECT_EQ(form->DACH[channel]->ItemIndex(), integ[channel - 1]) << channel;
        EXPECT_EQ(form->SentSettings2[Settings2::DAChannel(channel)], integ[channel - 1]) << channel;
    }
    EXPECT_EQ(form->DACH[2]->Text(), "WP");
    EXPECT_EQ(form->SentSettings2[Settings2::SentDAPreset], 1);
    EXPECT_EQ(Instrument().Memory().DAFormat, 1);
}

TEST_F(AnalogOutputTest, TheFormatHeldAlreadySetsBackOnlyTheChannelsMovedOffIt)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    StartFromNormal();
    form->DACH[3]->UserSelect(17);
    EXPECT_EQ(Log(), Channel(3, "NONE"));
    ClearLog();
    // The cached preset is already 0, so the preset command is not repeated. Only channel 3, moved
    // to item 17 (NONE), differs from the format and goes back to item 2 (P).
    form->DAFormatClick();
    EXPECT_EQ(Log(), Channel(3, "P"));
    EXPECT_EQ(form->DACH[3]->Text(), "P");
}

TEST_F(AnalogOutputTest, TheRepeatedFormatStopsAtALostLink)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    StartFromNormal();
    // Three channels are moved off the format while channel 1 still matches it, so the first
    // command is the one for channel 2, where the link closes.
    for (int channel : {2, 3, 4}) {
        form->SentSettings2[Settings2::DAChannel(channel)] = 5;
        form->DACH[channel]->SetItemIndex(5);
    }
    Instrument().AddFault(Fault::Make(FaultKind::CloseConnection, ":AOUTPUT:NORMAL:CHANNEL2"));
    form->DAFormatClick();
    // The query for channel 2 is missing too: nothing more is sent once the link is lost.
    EXPECT_EQ(Log(), (Strings{":AOUTPUT:NORMAL:CHANNEL2 I"}));
    EXPECT_EQ(form->OffLine, 1);
    EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{"''Tessivar'' Connection Off-Line !"}));
    // The channels after the lost one keep what they had.
    EXPECT_EQ(form->SentSettings2[Settings2::DAChannel(3)], 5);
    EXPECT_EQ(form->SentSettings2[Settings2::DAChannel(4)], 5);
}

namespace {

// The instrument's channels all on V of element 1.
void FirstChannelItems(sim::SettingsState& s)
{
    // Both indexes count from 0: item 0 is V, sent as U, and element 0 is element 1.
    s.DAChannelItem.fill(0);
    s.DAChannelElement.fill(0);
}

} // namespace

TEST_F(AnalogOutputTest, NormalOnClassThreeSetsTwelveChannelsWithTheirElements)
{
    ASSERT_TRUE(Connect("QEL-4203", true, FirstChannelItems));
    ASSERT_EQ(form->DAOptionFitted, 1);
    // Channel 1 already shows V on element 1, the caches' start.
    form->SentSettings34[Settings34::SentDAPreset] = 1;
    // The cache says 1 and the page 0, so the handler sees a changed format and sends the preset.
    form->DAFormat->SetItemIndex(0);
    form->DAFormatClick();
    // Indexed by channel number; entries 0 and 1 are not used. The channels run through four
    // elements per item: channel 12 gives (12 - 1) / 4 = 2, which is P, and (12 - 1) % 4 = 3,
    // which is SIGM.
    const char* sent[] = {nullptr, nullptr,  "U,2", "U,3", "U,SIGM", "I,1",   "I,2",
                          "I,3",   "I,SIGM", "P,1", "P,2", "P,3",    "P,SIGM"};
    Strings expected{":AOUTPUT:PRESET NORMAL"};
    for (int channel = 2; channel <= 12; ++channel) {
        Strings pair = Channel(channel, sent[channel]);
        expected.insert(expected.end(), pair.begin(), pair.end());
    }
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(form->DACH_1[5]->Text(), "I");
    EXPECT_EQ(form->DACH_Elem[8]->Text(), "Sigma");
    EXPECT_EQ(form->SentSettings34[Settings34::DAChannelItem(12)], 2);
    EXPECT_EQ(form->SentSettings34[Settings34::DAChannelElement(12)], 3);

    // The same format again: only a channel moved off it is set back.
    form->DACH_Elem[7]->UserSelect(0);
    EXPECT_EQ(Log().back(), ":AOUTPUT:NORMAL:CHANNEL7?");
    ClearLog();
    form->DAFormatClick();
    EXPECT_EQ(Log(), Channel(7, "I,3"));
}

TEST_F(AnalogOutputTest, EachChannelOfClassesThreeAndFourSendsItemAndElement)
{
    ASSERT_TRUE(Connect("QEL-4202", true, FirstChannelItems));
    // Only the element of channel 12 changed: its item goes out with it.
    form->DACH_Elem[12]->UserSelect(1);
    EXPECT_EQ(Log(), Channel(12, "U,2"));
    ClearLog();
    // Each choice sends the whole pair, so the new item goes out with element 2 from the step
    // before, and the new element then with item P.
    form->DACH_1[12]->UserSelect(2);
    form->DACH_Elem[12]->UserSelect(3);
    EXPECT_EQ(Log(), Lines({Channel(12, "P,2"), Channel(12, "P,SIGM")}));
    EXPECT_EQ(form->SentSettings34[Settings34::DAChannelItem(12)], 2);
    EXPECT_EQ(form->SentSettings34[Settings34::DAChannelElement(12)], 3);
    ClearLog();
    form->DACH_1[7]->UserSelect(3);
    EXPECT_EQ(Log(), Channel(7, "S,1"));
    // A refused channel counts as sent.
    Instrument().AddFault(Fault::Make(FaultKind::Refuse, ":AOUTPUT:NORMAL:CHANNEL1", -1));
    ClearLog();
    form->DACH_1[1]->UserSelect(17);
    // The refused setting is tried four times before it is given up. NONE carries an element as
    // well.
    EXPECT_EQ(Log(), Pairs(":AOUTPUT:NORMAL:CHANNEL1 NONE,1", ":AOUTPUT:NORMAL:CHANNEL1?", 4));
    ClearLog();
    // The page still shows NONE, and the cache took it despite the refusal, so the setter finds no
    // difference.
    form->SetAnalogOutputChannel(1);
    EXPECT_TRUE(Log().empty());
}

TEST_F(AnalogOutputTest, TheRatedIntegrationTimeAndItsEdits)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    form->DAInteg_H_Edit->UserType("1");
    form->DAInteg_M_Edit->UserType("0");
    form->DAInteg_S_Edit->UserType("0");
    form->InputInvalid = kUntouched;
    form->DAInteg_H_Edit->UserPressEnter();
    // Typing in the three boxes sends nothing; Enter sends them as one time, cached in seconds: 1
    // * 3600 + 0 * 60 + 0 = 3600.
    EXPECT_EQ(Log(), (Strings{":AOUTPUT:IRTIME 1,0,0", ":AOUTPUT:IRTIME?"}));
    EXPECT_EQ(form->SentSettings2[Settings2::SentDAIntegTime], 3600);
    EXPECT_EQ(form->InputInvalid, 0) << "an accepted time clears the mark, on Enter too";
    ClearLog();
    form->DAInteg_H_Edit->UserPressEnter();
    EXPECT_TRUE(Log().empty());

    struct Case {
        TEdit* TQELForm::*Edit;
        const char* Text;
        bool Enter;
        const char* Message;
        byte InputInvalid;
    };
    // Enter on a bad hour shows the message but leaves the mark alone, while leaving the box sets
    // it; minutes and seconds set it both ways. An empty box is accepted without a message. The
    // upper limits are exclusive, so 60 is already refused.
    const Case cases[] = {
        {&TQELForm::DAInteg_H_Edit, "-1", true, " ''HH'' over  range!  0 <= HH  < 10000 !", kUntouched},
        {&TQELForm::DAInteg_H_Edit, "-1", false, " ''HH'' over  range!  0 <= HH  < 10000 !", 1},
        {&TQELForm::DAInteg_M_Edit, "60", true, " ''MM'' over  range!  0 <= MM  < 60 !", 1},
        {&TQELForm::DAInteg_M_Edit, "60", false, " ''MM'' over  range!  0 <= MM  < 60 !", 1},
        {&TQELForm::DAInteg_S_Edit, "60", true, " ''SS'' over  range!  0 <= SS  < 60 !", 1},
        {&TQELForm::DAInteg_S_Edit, "", false, "", kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + (c.Enter ? " Enter" : " left"));
        TEdit* edit = form.get()->*c.Edit;
        const QString before = edit->Text();
        edit->SetText(c.Text);
        form->InputInvalid = kUntouched;
        MessageBoxes::Clear();
        ClearLog();
        if (c.Enter)
            edit->UserPressEnter();
        else
            edit->UserExit();
        if (*c.Message != '\0')
            EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{c.Message}));
        else
            EXPECT_TRUE(MessageBoxes::Texts().empty());
        EXPECT_EQ(form->InputInvalid, c.InputInvalid);
        EXPECT_TRUE(Log().empty());
        // Puts the valid text back, so that each case has just one bad box.
        edit->SetText(before);
    }

    // A time from the program that is no plain count is not sent.
    form->DAInteg_M_Edit->SetText("1,0,0\r\n*RST");
    ClearLog();
    form->SetIntegrationOutputTime();
    EXPECT_TRUE(Log().empty());
    form->DAInteg_M_Edit->SetText("30");
    // Empty seconds count as 0, so the time goes out as 1,30,0, with the hour still 1 from above.
    form->DAInteg_S_Edit->SetText("");
    form->SetIntegrationOutputTime();
    EXPECT_EQ(Log(), (Strings{":AOUTPUT:IRTIME 1,30,0", ":AOUTPUT:IRTIME?"}));
}

TEST_F(AnalogOutputTest, TheListsAreRefilledFromTheCachesWithoutAHandler)
{
    ASSERT_TRUE(Connect("QEL-4202"));
    // Only the caches change here, so the texts checked below can come from nowhere else: item 11
    // is WP, element 3 Sigma, and sources 2 and 3 are I1 and I3.
    form->SentSettings34[Settings34::DAChannelItem(12)] = 11;
    form->SentSettings34[Settings34::DAChannelElement(12)] = 3;
    form->SentSettings34[Settings34::SentPllSource] = 2;
    form->SentSettings34[Settings34::SentRateAutoSync] = 3;
    int changes = 0;
    // This counter takes the place of the page's own handler; a refill that fired it would count
    // as a person's choice.
    form->DACH_1[12]->OnChange = [&] { ++changes; };
    form->FillAnalogOutputItemLists(12);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(form->DACH_1[12]->Items().Count(), 18);
    EXPECT_EQ(form->DACH_1[12]->Text(), "WP");
    EXPECT_EQ(form->DACH_Elem[12]->Text(), "Sigma");
    for (TComboBox* sync : {form->HarmSyncStepComboBox, form->UpdateTimeOutSyncSetupComboBox}) {
        ASSERT_EQ(sync->Items().Count(), 4);
        EXPECT_EQ(sync->Items()[0], "V1");
        EXPECT_EQ(sync->Items()[1], "V3");
        EXPECT_EQ(sync->Items()[2], "I1");
        EXPECT_EQ(sync->Items()[3], "I3");
    }
    EXPECT_EQ(form->HarmSyncStepComboBox->Text(), "I1");
    EXPECT_EQ(form->UpdateTimeOutSyncSetupComboBox->Text(), "I3");
    EXPECT_TRUE(Log().empty());

    // The repaint of the settings pages refills every channel.
    form->SentSettings34[Settings34::DAChannelItem(4)] = 9;
    // Channel 4 was changed in the cache alone, so showing Vpk (item 9) proves that the repaint
    // reaches the lists.
    form->ColorSettingControls("Enabled");
    EXPECT_EQ(form->DACH_1[4]->Text(), "Vpk");
}

TEST_F(AnalogOutputTest, WithoutTheOptionNothingGoesOut)
{
    ASSERT_TRUE(Connect("QEL-4203", false));
    EXPECT_EQ(form->DAOptionFitted, 0);
    EXPECT_FALSE(form->DAGroupBox->Enabled());
    form->DAFormat->SetItemIndex(1);
    // The setters are called directly, past the disabled group box, so the option has to be
    // checked in the setters themselves.
    form->DAFormatClick();
    form->DACH_1[3]->SetItemIndex(4);
    form->SetAnalogOutputChannel(3);
    form->DAInteg_H_Edit->SetText("2");
    form->SetIntegrationOutputTime();
    EXPECT_TRUE(Log().empty());
    // A setting held back by the option does not count as a failed exchange.
    EXPECT_EQ(form->ExchangeState.RetryCount, 0);
}
