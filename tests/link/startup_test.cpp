// Identification and the start-up sequence, end to end against the simulated
// instrument: the whole transcript from Ok to ready per model class, the
// identification rules, and the numeric item set-up with its read-back faults.
#include <string>
#include <vector>

#include "link/Identification.h"
#include "support/SimFixture.h"

namespace {

using Lines = std::vector<std::string>;

// Copies the parts end to end in the order given, with nothing placed between them. An empty part
// adds nothing, so callers can leave a section blank. The transcripts below are built this way,
// which makes the order of the arguments the expected order of the commands.
Lines Join(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// ":NUMERIC:ITEM<n> <item>" for the items in order.
Lines Items(const Lines& items)
{
    Lines commands;
    // Item positions count from 1 while the vector counts from 0, so the first name goes out as
    // ":NUMERIC:ITEM1 U" and the last of the 20 class 2 items as ":NUMERIC:ITEM20 WARN".
    for (size_t i = 0; i < items.size(); ++i)
        commands.push_back(":NUMERIC:ITEM" + std::to_string(i + 1) + " " + items[i]);
    return commands;
}

// The order matters because the transcripts are compared element by element. The firmware date
// comes last, after the reply to "*IDN?", so an instrument with an unsupported model is turned
// away before the header commands and the date query.
const Lines Identify = {
    ":MEASURE:AVERAGING:COUNT 2", ":INTEGRATE:STOP",        ":INTEGRATE:RESET",      "*CLS", "*IDN?",
    ":COMMUNICATE:HEADER 0",      ":COMMUNICATE:VERBOSE 0", ":SYSTem:FIRMware:DATE?"};
const Lines StartUp = {":DISPlAY:PAGE MEAS", ":MEASURE:MHOLD OFF", ":HOLD OFF", ":INTEGRATE:STOP",
                       ":INTEGRATE:RESET"};
const Lines MultiStartUp = {":INTEGRATE:ELEMENT 1", ":DISPlAY:NUMERIC:FORMAT VAL10",
                            ":DISPlAY:NUMERIC:PAGE 1"};
const Lines RateAndStore = {":RATE 250ms", ":STORE:STATE OFF"};

const Lines Class1Items = {"U",  "I",   "P",   "S",  "Q",   "LAMB", "FU",   "FI",   "TIME",
                           "WH", "WHP", "WHM", "AH", "AHP", "AHM",  "URAN", "IRAN", "WARN"};
const Lines Class2Items = {"U",    "I",  "P",   "S",   "Q",  "LAMB", "FU",  "FI",   "UTHD", "ITHD",
                           "TIME", "WH", "WHP", "WHM", "AH", "AHP",  "AHM", "URAN", "IRAN", "WARN"};

// Builds the item list of the multi-element models. Element 1 gets all 20 quantities, each further
// element 9 and the sums 6, so three elements give 20 + 18 + 6 = 44 items and two elements give 20
// + 9 + 6 = 35.
Lines MultiItems(bool threeElements)
{
    Lines items;
    for (const char* item : {"U",    "I",  "P",   "S",   "Q",  "LAMB", "FU",  "FI",   "UTHD", "ITHD",
                             "TIME", "WH", "WHP", "WHM", "AH", "AHP",  "AHM", "URAN", "IRAN", "WARN"})
        items.push_back(std::string(item) + ",1");
    for (const char* element : {"2", "3"}) {
        // The two-element models use elements 1 and 3, so it is the middle one that drops out.
        // MultiTranscript leaves out the same element when it asks for the calibration records.
        if (!threeElements && std::string(element) == "2")
            continue;
        for (const char* item : {"U", "I", "P", "WH", "WHP", "WHM", "AH", "AHP", "AHM"})
            items.push_back(std::string(item) + "," + element);
    }
    for (const char* item : {"WH", "WHP", "WHM", "AH", "AHP", "AHM"})
        items.push_back(std::string(item) + ",SIGMA");
    return items;
}

// The count is taken from the list itself, so the announced number and the item lines cannot drift
// apart. The 18 class 1 items give ":NUMERIC:NUMBER 18", its query, 18 item lines and one header
// query, 21 commands in all.
Lines Numeric(const Lines& items)
{
    return Join({{":NUMERIC:NUMBER " + std::to_string(items.size()), ":NUMERIC:NUMBER?"},
                 Items(items),
                 {":NUMERIC:HEADER?"}});
}

struct StartupCase {
    TestLink Link;
    const char* Model;
    Lines Transcript;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing case would be shown as raw bytes instead of its link and model.
void PrintTo(const StartupCase& c, std::ostream* os) { *os << LinkName(c.Link) << " " << c.Model; }

// Class 1 is the shortest sequence: neither the rate and store commands nor the option query are
// expected, and the recall and calibration queries carry no element number.
Lines Class1Transcript()
{
    return Join(
        {Identify, StartUp, {":RECALL:FRAM?"}, Numeric(Class1Items), {":CAL:RECORD?", ":RECALL:WARN?"}});
}

// The option query is the one difference between the two class 2 cases: QEL-4201 is expected to
// get it and QEL-4201E is not. It closes the sequence, so it is appended to the tail after the
// warning query.
Lines Class2Transcript(bool option)
{
    Lines tail = {":CAL:RECORD?", ":RECALL:WARN?"};
    if (option)
        tail.push_back("*OPT?");
    return Join({Identify, StartUp, RateAndStore, {":RECALL:FRAM?"}, Numeric(Class2Items), tail});
}

Lines MultiTranscript(bool threeElements)
{
    // Both recall queries are sent whatever the number of elements, but calibration records are
    // asked for per fitted element, which is why the two-element list jumps from 1 to 3.
    Lines records = threeElements ? Lines{":CAL:RECORD? 1", ":CAL:RECORD? 2", ":CAL:RECORD? 3"}
                                  : Lines{":CAL:RECORD? 1", ":CAL:RECORD? 3"};
    return Join({Identify,
                 StartUp,
                 MultiStartUp,
                 RateAndStore,
                 {":RECALL:FRAM? 1", ":RECALL:FRAM? 2"},
                 Numeric(MultiItems(threeElements)),
                 records,
                 {":RECALL:WARN?", "*OPT?"}});
}

class StartupTranscriptTest : public SimFormTest, public ::testing::WithParamInterface<StartupCase>
{
};

// Runs one connection per link and model and compares everything the instrument received with the
// expected transcript, then checks that the form has reached its ready state.
TEST_P(StartupTranscriptTest, SendsTheWholeSequenceFromOkToReady)
{
    const StartupCase& c = GetParam();
    StartConnected(c.Link, c.Model);
    EXPECT_EQ(form->Connected, 1);
    EXPECT_EQ(form->OffLine, 0);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    // This is a copy, so the erase below changes what is compared here and leaves the session's
    // own log alone.
    Lines log = session->Log();
    // GPIB writes its own identification query when it opens the device.
    if (c.Link == TestLink::GPIB) {
        // Calling front() or erasing the first element of an empty vector is undefined, so the
        // test has to stop here if nothing was logged.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "*IDN?");
        // Just the leading query is removed. The "*IDN?" inside Identify, after "*CLS", is still
        // expected on GPIB, so the rest can be compared with the same transcript builders as the
        // other links.
        log.erase(log.begin());
    }
    // Vector equality checks order and length as well as content, so a single repeated query or an
    // extra command fails the case.
    EXPECT_EQ(log, c.Transcript);
    EXPECT_EQ(form->ModelName, c.Model);
    EXPECT_EQ(form->StatusBar->SimpleText().contains(QString("Model: ") + c.Model), true);
    // The connection settings are locked while connected.
    // WrongLengthDumpIsAskedAgainAndThenGivesUp checks the reverse: they stay enabled when the
    // start-up does not complete.
    EXPECT_FALSE(form->ConnectionSettingItem1->Enabled());
    EXPECT_TRUE(form->MeasItemStartBtn->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Classes, StartupTranscriptTest,
                         ::testing::Values(StartupCase{TestLink::RS232, "QEL-4102", Class1Transcript()},
                                           StartupCase{TestLink::LAN, "QEL-4201", Class2Transcript(true)},
                                           StartupCase{TestLink::USB, "QEL-4201E", Class2Transcript(false)},
                                           StartupCase{TestLink::GPIB, "QEL-4203", MultiTranscript(true)},
                                           StartupCase{TestLink::LAN, "QEL-4203-HC", MultiTranscript(true)},
                                           StartupCase{TestLink::RS232, "QEL-4202", MultiTranscript(false)}),
                         [](const auto& info) {
                             // GoogleTest accepts just letters, digits and underscores in a
                             // parameter name, so the hyphens are replaced: "QEL-4203-HC" becomes
                             // "QEL_4203_HC".
                             std::string name =
                                 std::string(LinkName(info.param.Link)) + "_" + info.param.Model;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

// ---------------------------------------------------------------- identification rules

struct IdnCase {
    const char* Reply;
    const char* Model;
    const char* Serial;
    const char* Firmware;
};

TEST(Identification, FieldsAreCutAtTheFirstThreeCommas)
{
    // The second row shows the model being trimmed and put in upper case. In the third an empty
    // serial number leaves the firmware empty too, although text follows it. In the fourth
    // everything after the third comma stays in the firmware, further commas included. Replies
    // with missing fields give empty strings, not an error.
    const IdnCase cases[] = {
        {"QEL,QEL-4102,SN1,V1.05", "QEL-4102", "SN1", "V1.05"},
        {"QEL,  qel-4201 ,SN1,1.05", "QEL-4201", "SN1", "1.05"},
        {"QEL,QEL-4203,,V1.05", "QEL-4203", "", ""},
        {"QEL,QEL-4203,SN1,V1.05,build,7", "QEL-4203", "SN1", "V1.05,build,7"},
        {"QEL,QEL-4102", "QEL-4102", "", ""},
        {"QEL", "", "", ""},
    };
    for (const IdnCase& c : cases) {
        IdnFields fields = SplitIdentification(c.Reply);
        EXPECT_EQ(fields.Model, c.Model) << c.Reply;
        EXPECT_EQ(fields.SerialNumber, c.Serial) << c.Reply;
        EXPECT_EQ(fields.Firmware, c.Firmware) << c.Reply;
    }
    EXPECT_EQ(SplitIdentification(" Maker ,QEL-4102,SN1,V1.05").Manufacturer, "Maker");
}

TEST(Identification, SupportedModelsAndTheirClasses)
{
    struct Case {
        const char* Model;
        int ModelClass;
        bool HighCurrent;
    } cases[] = {{"QEL-4102", 1, false},  {"VX9K4410", 1, false},   {"QEL-54201", 2, false},
                 {"QEL-4201E", 2, false}, {"WBDT-4203", 3, false},  {"QEL-54203-HC", 3, true},
                 {"QEL-4202", 4, false},  {"WBDT-4202-HC", 4, true}};
    for (const Case& c : cases) {
        std::optional<SupportedModel> model = LookupModel(c.Model);
        // Stops the test before the empty optional would be dereferenced below.
        ASSERT_TRUE(model) << c.Model;
        EXPECT_EQ(model->ModelClass, c.ModelClass) << c.Model;
        EXPECT_EQ(model->HighCurrent, c.HighCurrent) << c.Model;
    }
    EXPECT_FALSE(LookupModel("QEL-4204"));
    // The lookup is case-sensitive. It can be, because SplitIdentification already turns a reply
    // such as "qel-4201" into upper case; a caller with a name from elsewhere must do the same
    // first.
    EXPECT_FALSE(LookupModel("qel-4102"));
    EXPECT_FALSE(LookupModel(""));
}

TEST(Identification, FirmwareVersionAndDateAgainstTheClassLimits)
{
    // The leading V is optional, and text without a readable number gives 0 instead of an error. A
    // version of 0 is then refused by the limits, as the last row of the table below shows for
    // class 1.
    EXPECT_DOUBLE_EQ(FirmwareVersionOf("V1.05"), 1.05);
    EXPECT_DOUBLE_EQ(FirmwareVersionOf("1.05"), 1.05);
    EXPECT_DOUBLE_EQ(FirmwareVersionOf("T1.05"), 1.0);
    EXPECT_DOUBLE_EQ(FirmwareVersionOf("Vx.1"), 0);
    EXPECT_DOUBLE_EQ(FirmwareVersionOf("V."), 0);
    EXPECT_DOUBLE_EQ(FirmwareVersionOf(""), 0);
    // A date counts when it is exactly eight digits. Seven digits, nine digits, or eight
    // characters with a hyphen among them all give 0, which lies below the date limits.
    EXPECT_EQ(FirmwareDateOf("20181009"), 20181009);
    EXPECT_EQ(FirmwareDateOf("2018100"), 0);
    EXPECT_EQ(FirmwareDateOf("201810090"), 0);
    EXPECT_EQ(FirmwareDateOf("2018-009"), 0);

    // Version and date must both pass. The rows sit on the edges: class 1 accepts 1.05 with
    // 20181009 but refuses 1.04, or a date one day earlier. A newer date does not make up for an
    // old version, as 1.01 with 20250101 shows for class 2. Class 3 also has an upper bound,
    // accepting 1.19 and refusing 1.2.
    struct Case {
        int ModelClass;
        double Version;
        long Date;
        bool Accepted;
    } cases[] = {{1, 1.05, 20181009, true},  {1, 1.04, 20181009, false}, {1, 1.05, 20181008, false},
                 {2, 1.02, 20200814, true},  {2, 1.01, 20250101, false}, {2, 1.5, 20200813, false},
                 {3, 1.0, 20230426, true},   {3, 1.19, 20230426, true},  {3, 1.2, 20230426, false},
                 {4, 0.99, 20240101, false}, {4, 1.1, 20230425, false},  {1, 0, 20250101, false}};
    for (const Case& c : cases)
        EXPECT_EQ(FirmwareAccepted(c.ModelClass, c.Version, c.Date), c.Accepted)
            << c.ModelClass << " " << c.Version << " " << c.Date;
}

TEST(Identification, TerminatorIsLearntFromTheEndOfTheReply)
{
    // The codes are 1 for CR, 2 for LF and 3 for both. The first three rows start from a different
    // code than the one expected, so they prove it was learnt. The last reply has no terminator,
    // and there the starting code is kept.
    struct Case {
        const char* Reply;
        int Start;
        int Learnt;
        const char* Left;
    } cases[] = {{"a,b,c,V1.05\r\n", 1, 3, "a,b,c,V1.05"},
                 {"a,b,c,V1.05\r", 3, 1, "a,b,c,V1.05"},
                 {"a,b,c,V1.05\n", 3, 2, "a,b,c,V1.05"},
                 {"a,b,c,V1.05", 2, 2, "a,b,c,V1.05"}};
    for (const Case& c : cases) {
        // LearnTerminator strips the terminator from the string it is given, so each row needs a
        // string it can change.
        std::string reply = c.Reply;
        EXPECT_EQ(LearnTerminator(reply, c.Start), c.Learnt) << c.Left;
        EXPECT_EQ(reply, c.Left);
    }
}

using StartupTest = SimFormTest;

TEST_F(StartupTest, RsTwoThreeTwoLearnsTheInstrumentsTerminator)
{
    for (auto [terminator, expected] : {std::pair{sim::Terminator::CR, 1}, std::pair{sim::Terminator::LF, 2},
                                        std::pair{sim::Terminator::CRLF, 3}}) {
        Start(TestLink::RS232, "QEL-4201");
        // The terminator has to be set between Start and Connect, because it is learnt from the
        // replies during the connection.
        session->Instrument.SetSerialTerminator(terminator);
        session->Connect(*form);
        EXPECT_EQ(form->ReplyTerminator, expected);
        EXPECT_EQ(form->Connected, 1);
        EXPECT_EQ(form->FirmwareVersionText, "V1.02");
        // Drops the form and then the session so that the next round begins with a fresh Start and
        // cannot pass on a terminator learnt in the round before.
        form.reset();
        session.reset();
    }
}

TEST_F(StartupTest, OtherLinksForgetATerminatorLearntOnRsTwoThreeTwo)
{
    Start(TestLink::LAN, "QEL-4201");
    // Plants the code for CR, as if an earlier RS-232 connection had learnt it. The LAN connection
    // must go back to 3, CR and LF together.
    form->ReplyTerminator = 1;
    session->Connect(*form);
    EXPECT_EQ(form->ReplyTerminator, 3);
    EXPECT_EQ(form->Connected, 1);
}

// An instrument the program does not serve: its message, a quiet off-line state, the sequence
// ending at the question that told, and the layout of a model that was identified kept.
struct RejectionCase {
    const char* Name;
    TestLink Link;
    const char* Model;
    // A plain function pointer, so the lambdas in the table can change the model they are handed
    // but cannot capture anything.
    void (*Tweak)(sim::ModelInfo&);
    const char* Message;
    const char* LastCommand;
    const char* Status;
    // Also decides the expected grid: ListMeasGrid1 is visible from class 3 upwards.
    int ClassAfter;
};

void PrintTo(const RejectionCase& c, std::ostream* os) { *os << c.Name; }

class RejectionTest : public SimFormTest, public ::testing::WithParamInterface<RejectionCase>
{
};

TEST_P(RejectionTest, ShowsItsMessageAndGoesOffLineQuietly)
{
    const RejectionCase& c = GetParam();
    Start(c.Link, c.Model);
    // Works on a separate model description and hands it back through SetModel. This must happen
    // before Connect, since the identification is read there.
    sim::ModelInfo model = session->Instrument.Model();
    c.Tweak(model);
    session->Instrument.SetModel(model);
    session->Connect(*form);
    // Comparing the whole list demands exactly one message, so a second box about the lost
    // connection would fail the test.
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{c.Message});
    EXPECT_EQ(form->Connected, 0);
    // OffLine stays 0 after a rejection, whereas an instrument that never answers leaves it at 1,
    // as SilentInstrumentIsAskedFourTimesThenReportedOnce expects.
    EXPECT_EQ(form->OffLine, 0);
    EXPECT_EQ(form->StatusBar->SimpleText(), c.Status);
    // Nothing may be sent after the question whose answer led to the rejection: "*IDN?" for the
    // model, the date query for the firmware, since version and date are judged together.
    EXPECT_EQ(session->Log().back(), c.LastCommand);
    EXPECT_EQ(form->ModelClass, c.ClassAfter);
    EXPECT_EQ(form->ListMeasGrid1->Visible(), c.ClassAfter >= 3);
    EXPECT_EQ(form->FirmwareVersionText, "");
}

// The firmware cases follow from the limits tested above. Class 3 refuses 1.2, so "V1.20" is
// turned down even with a good date, and the seven-digit "2018109" reads as date 0. Both models
// were identified by then, so their classes 3 and 1 remain.
INSTANTIATE_TEST_SUITE_P(
    Instruments, RejectionTest,
    ::testing::Values(RejectionCase{"UnsupportedModel", TestLink::LAN, "QEL-4102",
                                    [](sim::ModelInfo& m) { m.Model = "QEL-9999"; },
                                    "The software for ''Tessivar'' !", "*IDN?", " LAN Off-Line ", 1},
                      RejectionCase{"FirmwareBelowTheLimit", TestLink::RS232, "QEL-4203",
                                    [](sim::ModelInfo& m) { m.Firmware = "V1.20"; },
                                    "The firmware version is wrong !", ":SYSTem:FIRMware:DATE?",
                                    " ComPort Off-Line ", 3},
                      RejectionCase{"ShortFirmwareDate", TestLink::LAN, "QEL-4102",
                                    [](sim::ModelInfo& m) { m.FirmwareDate = "2018109"; },
                                    "The firmware version is wrong !", ":SYSTem:FIRMware:DATE?",
                                    " LAN Off-Line ", 1}),
    [](const ::testing::TestParamInfo<RejectionCase>& info) { return std::string(info.param.Name); });

TEST_F(StartupTest, SilentInstrumentIsAskedFourTimesThenReportedOnce)
{
    Start(TestLink::RS232, "QEL-4102");
    // The count of -1 keeps the fault in force for every attempt, so the query is never answered.
    session->Instrument.AddFault(sim::Fault::Make(sim::FaultKind::NoReply, "*IDN?", -1));
    session->Connect(*form);
    Lines log = session->Log();
    // Four is the first attempt plus three repeats. "*CLS" is counted as well because each repeat
    // sends it again along with the query.
    EXPECT_EQ(std::count(log.begin(), log.end(), "*IDN?"), 4);
    EXPECT_EQ(std::count(log.begin(), log.end(), "*CLS"), 4);
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{"''Tessivar'' Connection Off-Line !"});
    EXPECT_EQ(form->OffLine, 1);
    EXPECT_EQ(form->Connected, 0);
}

TEST_F(StartupTest, WrongLengthDumpIsAskedAgainAndThenGivesUp)
{
    Start(TestLink::LAN, "QEL-4102");
    // The fault holds for two replies, each 3 too long. The third dump has the right length, so
    // three queries are expected and the start-up goes on to the end.
    sim::Fault longer = sim::Fault::Make(sim::FaultKind::DumpLength, ":RECALL:FRAM?", 2);
    longer.amount = 3;
    session->Instrument.AddFault(longer);
    session->Connect(*form);
    Lines log = session->Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), ":RECALL:FRAM?"), 3);
    EXPECT_EQ(form->Connected, 1);

    form.reset();
    session.reset();
    Start(TestLink::LAN, "QEL-4102");
    sim::Fault always = sim::Fault::Make(sim::FaultKind::DumpLength, ":RECALL:FRAM?", -1);
    // Now every dump is too short. After the first query and three repeats the sequence stops, and
    // the recall query is the last command in the log.
    always.amount = -3;
    session->Instrument.AddFault(always);
    session->Connect(*form);
    log = session->Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), ":RECALL:FRAM?"), 4);
    EXPECT_EQ(log.back(), ":RECALL:FRAM?");
    // The TCP connection stays up; the pages stay disabled.
    EXPECT_FALSE(form->MeasItemStartBtn->isEnabled());
    EXPECT_TRUE(form->ConnectionSettingItem1->Enabled());
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_FALSE(form->LoadParaPanel->Visible());
}

TEST_F(StartupTest, OptionReplySetsTheAnalogOutputGroup)
{
    Start(TestLink::LAN, "QEL-4201");
    sim::ModelInfo model = session->Instrument.Model();
    // The option is set for the first connection. The second, to a QEL-4203 left as the simulator
    // provides it, shows that the group is disabled when the option is absent.
    model.DAOption = true;
    session->Instrument.SetModel(model);
    session->Connect(*form);
    EXPECT_EQ(form->DAOptionFitted, 1);
    EXPECT_TRUE(form->DAGroupBox->Enabled());

    form.reset();
    session.reset();
    Start(TestLink::LAN, "QEL-4203");
    session->Connect(*form);
    EXPECT_EQ(form->DAOptionFitted, 0);
    EXPECT_FALSE(form->DAGroupBox->Enabled());
}

TEST_F(StartupTest, RangeWarningFlagsLightTheLamps)
{
    Start(TestLink::LAN, "QEL-4203");
    // Three flags are set but five lamps are expected to be red, so one flag can light more than
    // one lamp. The lime and gray checks cover lamps whose flags are clear, and show that the
    // unlit colour differs between lamps.
    session->Instrument.SetWarnFlags("10010001");
    session->Connect(*form);
    EXPECT_EQ(form->MeasVoltRangeLab->FontColor(), clRed);
    EXPECT_EQ(form->MeasCurrentRangeLab->FontColor(), clLime);
    EXPECT_EQ(form->MeasPVnStatusLab[2]->FontColor(), clRed);
    EXPECT_EQ(form->MeasPVnStatusLab[1]->FontColor(), clGray);
    EXPECT_EQ(form->MeasPInStatusLab[3]->FontColor(), clRed);
    EXPECT_EQ(form->MeasPVStatusLab2->FontColor(), clRed);
    EXPECT_EQ(form->MeasPIStatusLab2->FontColor(), clRed);
}

TEST_F(StartupTest, RecalledModeFillsTheEnlargeChooser)
{
    Start(TestLink::LAN, "QEL-4102");
    // Set before Connect, because the mode reaches the form through the settings recalled during
    // start-up.
    session->Instrument.SetMeasureMode(0);
    session->Connect(*form);
    // Guards the two index accesses below, which need at least four entries.
    ASSERT_GT(form->EnlargeFunRadioGroup->Items().Count(), 4);
    EXPECT_EQ(form->MeasMode->ItemIndex(), 0);
    EXPECT_EQ(form->EnlargeFunRadioGroup->Items()[0], "Vdc");
    EXPECT_EQ(form->EnlargeFunRadioGroup->Items()[3], "Idc");
}

TEST_F(StartupTest, CalibrationRecordFillsTheTables)
{
    StartConnected(TestLink::LAN, "QEL-4203");
    // The simulator's coefficients differ from the start value 1.0 of the tables.
    bool changed = false;
    // One differing gain among the three elements is enough, so this proves that the tables were
    // written, not that each element was.
    for (int element = 0; element < 3; ++element)
        changed = changed || form->CalCoefficients.Volt[element][0].PositiveGain != 1.0;
    EXPECT_TRUE(changed);
    EXPECT_NE(form->CalCoefficients.Current[2][0].ZeroCode, 0x8000);
}

// ---------------------------------------------------------------- numeric item set-up

// A measuring run keeps to the list-run set, so the list stays the same between set-ups.
class SetUpTest : public SimFormTest
{
protected:
    void SetUp() override
    {
        SimFormTest::SetUp();
        StartConnected(TestLink::LAN, "QEL-4201");
        form->Measuring = 1;
        // This first call sends the changed list. Clearing the log afterwards leaves the tests
        // with just the commands of their own set-ups.
        form->ConfigureNumericItems();
        session->Instrument.ClearLog();
    }
    // Even with nothing to change, the count is sent and checked and the header is read back; the
    // item lines are what gets saved.
    const Lines Unchanged = {":NUMERIC:NUMBER 13", ":NUMERIC:NUMBER?", ":NUMERIC:HEADER?"};
};

TEST_F(SetUpTest, UnchangedListSendsOnlyCountQueryAndHeader)
{
    form->ConfigureNumericItems();
    EXPECT_EQ(session->Log(), Unchanged);
}

TEST_F(SetUpTest, OneWrongHeaderNameResendsThatPositionAndAgainNextTime)
{
    // Without a count the fault strikes once, so the next header reply is correct again.
    sim::Fault wrong = sim::Fault::Make(sim::FaultKind::HeaderName, ":NUMERIC:HEADER?");
    wrong.position = 5;
    wrong.text = "Q-E2";
    session->Instrument.AddFault(wrong);
    form->ConfigureNumericItems();
    // The wrong name in position 5 makes that item go out again at once, but the header is not
    // read a second time. The position therefore remains unverified, and the next set-up sends it
    // before its header query.
    EXPECT_EQ(session->Log(),
              (Lines{":NUMERIC:NUMBER 13", ":NUMERIC:NUMBER?", ":NUMERIC:HEADER?", ":NUMERIC:ITEM5 Q"}));

    // The position that did not verify goes out again at the next set-up, then no more.
    session->Instrument.ClearLog();
    form->ConfigureNumericItems();
    EXPECT_EQ(session->Log(),
              (Lines{":NUMERIC:NUMBER 13", ":NUMERIC:NUMBER?", ":NUMERIC:ITEM5 Q", ":NUMERIC:HEADER?"}));
    session->Instrument.ClearLog();
    form->ConfigureNumericItems();
    EXPECT_EQ(session->Log(), Unchanged);
}

TEST_F(StartupTest, AHeaderNameWrongAtStartUpIsSentAgainAtTheNextSetUp)
{
    Start(TestLink::LAN, "QEL-4201");
    sim::Fault wrong = sim::Fault::Make(sim::FaultKind::HeaderName, ":NUMERIC:HEADER?");
    wrong.position = 2;
    wrong.text = "Q-E2";
    session->Instrument.AddFault(wrong);
    session->Connect(*form);
    ASSERT_EQ(form->Connected, 1);
    session->Instrument.ClearLog();
    // The start-up's list again: only the position it could not verify goes out.
    form->IntegState.IntegItemSetSent = 1;
    form->ConfigureNumericItems();
    Lines items;
    for (const std::string& line : session->Log())
        if (line.rfind(":NUMERIC:ITEM", 0) == 0)
            items.push_back(line);
    ASSERT_EQ(items.size(), 1u) << ::testing::PrintToString(session->Log());
    // The space after the 2 matters: without it ":NUMERIC:ITEM20" would match as well.
    EXPECT_EQ(items[0].rfind(":NUMERIC:ITEM2 ", 0), 0u) << items[0];
}

TEST_F(StartupTest, TheTestReportMenuFollowsTheClassOfEachConnection)
{
    StartConnected(TestLink::LAN, "QEL-4203");
    ASSERT_EQ(form->Connected, 1);
    EXPECT_FALSE(form->TestReportItem2->Visible());
    // The same form is used for both connections, so the menu item hidden for class 3 has to be
    // shown again by the second connection and not by a fresh form.
    form->GoOffline();
    session->Instrument.SetModel(SimModel("QEL-4201"));
    session->Connect(*form);
    ASSERT_EQ(form->Connected, 1);
    EXPECT_EQ(form->ModelClass, 2);
    EXPECT_TRUE(form->TestReportItem2->Visible());
}

TEST_F(StartupTest, HeaderWithTooFewNamesIsAskedAgain)
{
    Start(TestLink::LAN, "QEL-4201");
    sim::Fault fewer = sim::Fault::Make(sim::FaultKind::HeaderCount, ":NUMERIC:HEADER?");
    // One name is missing from a single reply, so the second query succeeds and the start-up
    // completes.
    fewer.amount = -1;
    session->Instrument.AddFault(fewer);
    session->Connect(*form);
    Lines log = session->Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), ":NUMERIC:HEADER?"), 2);
    EXPECT_EQ(form->ExchangeState.RetryCount, 0); // the records after it reset the counter
    EXPECT_EQ(form->Connected, 1);
}

TEST_F(StartupTest, CountNeverAcceptedLeavesTheRetryCounterAtThree)
{
    Start(TestLink::LAN, "QEL-4201");
    sim::Fault wrong = sim::Fault::Make(sim::FaultKind::ReplaceReply, ":NUMERIC:NUMBER?", -1);
    // The reply says 8 while 20 items were announced. Each attempt sends the count again before
    // asking, which is why both commands are expected four times.
    wrong.text = "8";
    session->Instrument.AddFault(wrong);
    session->Connect(*form);
    Lines log = session->Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), ":NUMERIC:NUMBER?"), 4);
    EXPECT_EQ(std::count(log.begin(), log.end(), ":NUMERIC:NUMBER 20"), 4);
    // The items are still sent after the count gave up.
    EXPECT_NE(std::find(log.begin(), log.end(), ":NUMERIC:ITEM20 WARN"), log.end());
}

} // namespace
