// The simulated instrument's replies, command by command, as tables per model class.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimTestIo.h"
#include "core/Blocks.h"
#include "core/Instrument.h"
#include "core/Models.h"
#include "core/NumberFormat.h"

using simtest::Ask;
using simtest::AskText;
using simtest::Fields;

namespace {

// Returns a copy, so a test can change the serial number, firmware or option of its own model data
// before it builds an instrument from it.
sim::ModelInfo Model(const std::string& name) { return sim::ModelInfoFor(name); }

} // namespace

// --- identification ---

struct IdnCase {
    // Becomes the last part of the test's name through the lambda given to the instantiation, so
    // it has to be unique among the rows and made of letters, digits and underscores, as
    // GoogleTest demands.
    const char* name;
    const char* model;
    const char* serial;
    const char* firmware;
    // The reply without its line ending; the test adds CR LF itself.
    const char* expected;
};

// GoogleTest finds this overload by the argument's type and uses it to describe a failing row.
// Without it the struct would be printed as raw bytes, mostly pointer values. It has to stay in
// the namespace of the struct.
void PrintTo(const IdnCase& c, std::ostream* os) { *os << c.name; }

// Adds nothing to the GoogleTest base; TEST_P needs a class of this name to attach to. The
// parameterised tests are listed under "Forms/Identification", which keeps them apart from the
// plain TEST that uses the same suite name.
class Identification : public ::testing::TestWithParam<IdnCase>
{
};

TEST_P(Identification, ReportsTheFieldsAsSet)
{
    const IdnCase& c = GetParam();
    // The identity fields go into the model data first, because the instrument is built from it.
    sim::ModelInfo info = Model(c.model);
    info.SerialNumber = c.serial;
    info.Firmware = c.firmware;
    sim::Instrument instrument(info);
    // Ask gives the raw reply, so the ending is compared too. The lower-case query after it must
    // give the same bytes, which shows that the case of a header does not matter.
    EXPECT_EQ(Ask(instrument, "*IDN?"), std::string(c.expected) + "\r\n");
    EXPECT_EQ(Ask(instrument, "*idn?"), std::string(c.expected) + "\r\n");
}

// Text passes through unchanged, whatever its form. An empty serial leaves two commas side by
// side, so the reply still has four fields, while the firmware "V1.10,beta,2" is not quoted and
// makes six. A reader that counts on exactly four fields has to cope with the latter.
INSTANTIATE_TEST_SUITE_P(
    Forms, Identification,
    ::testing::Values(IdnCase{"Default", "QEL-4102", "SN000123", "V1.05", "QEL,QEL-4102,SN000123,V1.05"},
                      IdnCase{"BareVersion", "QEL-4201", "A1", "1.05", "QEL,QEL-4201,A1,1.05"},
                      IdnCase{"TPrefix", "QEL-4203", "A1", "T1.05", "QEL,QEL-4203,A1,T1.05"},
                      IdnCase{"EmptySerial", "QEL-4201", "", "V1.08", "QEL,QEL-4201,,V1.08"},
                      IdnCase{"ExtraCommas", "QEL-4202", "7", "V1.10,beta,2", "QEL,QEL-4202,7,V1.10,beta,2"},
                      IdnCase{"Unsupported", "QEL-9999", "7", "V9.99", "QEL,QEL-9999,7,V9.99"}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither text is trimmed or checked: the blanks around the manufacturer survive, and a date of
// seven digits comes back as given. Serial number and firmware are not set here, so the expected
// line also pins the defaults of this model, SN000123 and V1.05.
TEST(Identification, ManufacturerAndDateAreAnyText)
{
    sim::ModelInfo info = Model("QEL-4102");
    info.Manufacturer = " Qel Instruments ";
    info.FirmwareDate = "2018100";
    sim::Instrument instrument(info);
    EXPECT_EQ(AskText(instrument, "*IDN?"), " Qel Instruments ,QEL-4102,SN000123,V1.05");
    EXPECT_EQ(AskText(instrument, ":SYSTem:FIRMware:DATE?"), "2018100");
    // The short form of the same header, made of the capitals in "SYSTem:FIRMware", has to reach
    // the same value.
    EXPECT_EQ(AskText(instrument, ":SYST:FIRM:DATE?"), "2018100");
}

TEST(Models, TheTwentyOneNamesHaveTheirClassesAndAcceptedFirmware)
{
    // The counts per class further down add up to the same number, 4 + 5 + 6 + 6 = 21, so a model
    // added to the list needs both places changed.
    ASSERT_EQ(sim::SupportedModels().size(), 21u);
    // Indexed by the class number itself, 1 to 4, so slot 0 stays unused. A fifth class would need
    // a larger array.
    int perClass[5] = {};
    for (const sim::SupportedModel& model : sim::SupportedModels()) {
        sim::ModelInfo info = sim::ModelInfoFor(model.name);
        EXPECT_EQ(info.ModelClass, model.modelClass) << model.name;
        // Works out from the name alone whether the flag should be set: "QEL-4203-HC" has 11
        // characters, and its last three from position 8 on are "-HC". The size test comes first
        // because size() - 3 is unsigned and would wrap round on a shorter name, making substr
        // throw.
        EXPECT_EQ(info.HighCurrent,
                  std::string(model.name).size() > 3 &&
                      std::string(model.name).substr(std::string(model.name).size() - 3) == "-HC")
            << model.name;
        EXPECT_EQ(info.EEdition, std::string(model.name) == "QEL-4201E");
        double version = sim::FirmwareNumber(info.Firmware);
        // The default firmware of a model must lie in the span accepted for its class: from 1.05
        // for class 1, from 1.02 for class 2, and from 1.0 up to but not including 1.2 for classes
        // 3 and 4.
        if (model.modelClass == 1)
            EXPECT_GE(version, 1.05);
        else if (model.modelClass == 2)
            EXPECT_GE(version, 1.02);
        else
            EXPECT_TRUE(version >= 1.0 && version < 1.2);
        ++perClass[model.modelClass];
    }
    EXPECT_EQ(perClass[1], 4);
    EXPECT_EQ(perClass[2], 5);
    EXPECT_EQ(perClass[3], 6);
    EXPECT_EQ(perClass[4], 6);
    // A name outside the list still yields model data. Its class is 1 unless the second argument
    // gives another.
    EXPECT_EQ(sim::ModelInfoFor("NOPE").ModelClass, 1);
    EXPECT_EQ(sim::ModelInfoFor("NOPE", 3).ModelClass, 3);
}

// A leading V is skipped and the rest read as a number. Text that is not one whole number gives 0,
// be it empty, "Vx.1" or "1.0.5" with its two points. Since 0 lies below the lower limit of each
// class, such a version does not count as an accepted one.
TEST(Models, FirmwareNumberFollowsThePrefixRule)
{
    EXPECT_DOUBLE_EQ(sim::FirmwareNumber("V1.05"), 1.05);
    EXPECT_DOUBLE_EQ(sim::FirmwareNumber("1.05"), 1.05);
    // The T form reads as 1.0 and not as the 1.05 behind the letter, so it falls short of the 1.05
    // that class 1 asks for.
    EXPECT_DOUBLE_EQ(sim::FirmwareNumber("T1.05"), 1.0);
    EXPECT_DOUBLE_EQ(sim::FirmwareNumber("Vx.1"), 0);
    EXPECT_DOUBLE_EQ(sim::FirmwareNumber(""), 0);
    EXPECT_DOUBLE_EQ(sim::FirmwareNumber("1.0.5"), 0);
}

// --- terminators and framing ---

TEST(Framing, SerialRepliesEndInTheChosenTerminatorOtherLinksInCrLf)
{
    // One instrument serves all the rows, so the terminator is set again before each query. The
    // TCP and GPIB rows choose CR and LF on purpose: their replies must end in CR LF all the same,
    // which shows that the setting acts on the serial link alone.
    sim::Instrument instrument(Model("QEL-4102"));
    const std::string idn = "QEL,QEL-4102,SN000123,V1.05";
    struct Row {
        sim::Terminator terminator;
        sim::Link link;
        const char* ending;
    } rows[] = {
        {sim::Terminator::CR, sim::Link::Serial, "\r"},     {sim::Terminator::LF, sim::Link::Serial, "\n"},
        {sim::Terminator::CRLF, sim::Link::Serial, "\r\n"}, {sim::Terminator::CR, sim::Link::Tcp, "\r\n"},
        {sim::Terminator::LF, sim::Link::Gpib, "\r\n"},
    };
    for (const Row& row : rows) {
        instrument.SetSerialTerminator(row.terminator);
        EXPECT_EQ(Ask(instrument, "*IDN?", row.link), idn + row.ending);
    }
}

TEST(Framing, EmptyLinesAreIgnoredAndEveryCommandIsLogged)
{
    sim::Instrument instrument(Model("QEL-4102"));
    // An empty line, a bare line ending and a line of blanks count as no command, so none of them
    // may show up in the log checked below.
    EXPECT_EQ(Ask(instrument, ""), "");
    EXPECT_EQ(Ask(instrument, "\r\n"), "");
    EXPECT_EQ(Ask(instrument, "  "), "");
    EXPECT_EQ(Ask(instrument, ":NO:SUCH:THING?"), "");
    EXPECT_EQ(Ask(instrument, ":NO:SUCH:THING 5"), "");
    EXPECT_EQ(Ask(instrument, "*CLS\r\n"), "");
    // Six lines were sent and three are logged. Unknown headers are kept although they get no
    // reply, so a test can find a misspelt command here. The line ending is not part of the entry:
    // "*CLS\r\n" is stored as "*CLS".
    EXPECT_EQ(instrument.Log(), (std::vector<std::string>{":NO:SUCH:THING?", ":NO:SUCH:THING 5", "*CLS"}));
    instrument.ClearLog();
    EXPECT_EQ(instrument.LogSize(), 0u);
}

TEST(Framing, UnknownHeadersAreNotEchoedEvenAfterASet)
{
    // A misspelt header must not read back, or a wrong command table would go unnoticed.
    sim::Instrument instrument(Model("QEL-4201"));
    Ask(instrument, ":VOLTAG:AUTO 1");
    EXPECT_EQ(Ask(instrument, ":VOLTAG:AUTO?"), "");
    // The counterpart to the misspelt header: a known one does read back, in its long form and in
    // its short form, so both spellings lead to one stored value.
    Ask(instrument, ":MEASURE:MHOLD 1");
    EXPECT_EQ(AskText(instrument, ":MEASURE:MHOLD?"), "1");
    EXPECT_EQ(AskText(instrument, ":MEAS:MHOL?"), "1");
}

// --- start-up, shutdown and remembered settings ---

TEST(Settings, StartUpAndShutdownCommandsAreTakenSilentlyAndRemembered)
{
    sim::Instrument instrument(Model("QEL-4203"));
    // The odd "DISPlAY" has a small l amid capitals and must be taken like any other spelling, as
    // headers are compared without regard to case.
    const char* commands[] = {":MEASURE:AVERAGING:COUNT 2",
                              ":INTEGRATE:STOP",
                              ":INTEGRATE:RESET",
                              "*CLS",
                              ":COMMUNICATE:HEADER 0",
                              ":COMMUNICATE:VERBOSE 0",
                              ":DISPlAY:PAGE MEAS",
                              ":MEASURE:MHOLD OFF",
                              ":HOLD OFF",
                              ":INTEGRATE:ELEMENT 1",
                              ":DISPlAY:NUMERIC:FORMAT VAL10",
                              ":DISPlAY:NUMERIC:PAGE 1",
                              ":RATE 250ms",
                              ":STORE:STATE OFF"};
    // A setting gives no reply. The command is added to the message because the loop would
    // otherwise not tell which one answered.
    for (const char* command : commands)
        EXPECT_EQ(Ask(instrument, command), "") << command;
    // No command in the list asks for remote control, so the state has to come from ordinary
    // commands having arrived.
    EXPECT_TRUE(instrument.Remote());
    // The three-element family averages 8 to 64 readings: it keeps its count.
    EXPECT_EQ(instrument.Setting(":MEASURE:AVERAGING:COUNT"), "8");
    EXPECT_EQ(instrument.Setting(":COMMUNICATE:HEADER"), "0");
    // The lookup takes a short form with a question mark as well, and finds the value stored under
    // the long header.
    EXPECT_EQ(instrument.Setting(":COMM:VERB?"), "0");
    EXPECT_EQ(instrument.Setting(":DISPLAY:NUMERIC:FORMAT"), "VAL10");
    // Queries give the instrument's own wording and not the text that was sent: MEAS comes back as
    // MEASUREMENT, and 250ms as 250.0E-03.
    EXPECT_EQ(AskText(instrument, ":DISPlAY:PAGE?"), "MEASUREMENT");
    EXPECT_EQ(AskText(instrument, ":RATE?"), "250.0E-03");
    EXPECT_EQ(AskText(instrument, ":STORE:STATE?"), "OFF");
    // The command that ends remote control goes last, so that nothing is sent between it and the
    // check of Remote().
    for (const char* command :
         {":INTEGRATE:STOP", ":INTEGRATE:RESET", ":MEASURE:MHOLD OFF", "*CLS", ":COMMunicate:REMote OFF"})
        EXPECT_EQ(Ask(instrument, command), "") << command;
    EXPECT_FALSE(instrument.Remote());
    // Adds up to 14 start-up commands, the 3 queries made through AskText and 5 shutdown commands,
    // 22 in all. Reading through Setting() sends no command and so adds no entry. A query put into
    // this test changes the sum.
    EXPECT_EQ(instrument.Log().size(), std::size(commands) + 3 + 5);
}

struct EchoCase {
    const char* model;
    const char* command;
    const char* query;
    const char* reply;
};

void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.model << " " << c.command; }

class SettingEcho : public ::testing::TestWithParam<EchoCase>
{
};

TEST_P(SettingEcho, ReadsBackInTheInstrumentsForm)
{
    const EchoCase& c = GetParam();
    sim::Instrument instrument(Model(c.model));
    // The reply to the setting is not looked at. Whether the command took effect shows in the
    // query after it.
    Ask(instrument, c.command);
    EXPECT_EQ(AskText(instrument, c.query), c.reply) << c.command;
}

// The number of decimals belongs to the value and not to one common format: 0.1s reads 100.0E-03,
// 1s reads 1.00E+00 and 20s reads 20.00E+00. An order range of "1,50" gives back just its upper
// end. The rows have no names of their own, so GoogleTest numbers them, and a row put in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Forms, SettingEcho,
    ::testing::Values(EchoCase{"QEL-4201", ":RATE 0.1s", ":RATE?", "100.0E-03"},
                      EchoCase{"QEL-4201", ":RATE 1s", ":RATE?", "1.00E+00"},
                      EchoCase{"QEL-4201", ":RATE 20s", ":RATE?", "20.00E+00"},
                      EchoCase{"QEL-4201", ":RATE AUTO", ":RATE?", "AUTO"},
                      EchoCase{"QEL-4201", ":RATE:AUTO:TIMEOUT 5s", ":RATE:AUTO:TIMEOUT?", "5"},
                      EchoCase{"QEL-4203", ":HARMONICS:ORDER 1,50", ":HARMONICS:ORDER?", "50"},
                      EchoCase{"QEL-4102", ":INTEGRATE:MODE STAN", ":INTEGRATE:MODE?", "STAN"},
                      EchoCase{"QEL-4201", ":INTEGRATE:MODE STAN", ":INTEGRATE:MODE?", "NORM"},
                      EchoCase{"QEL-4203", ":INTEGRATE:MODE CONT", ":INTEGRATE:MODE?", "CONT"},
                      EchoCase{"QEL-4102", ":DISPlAY:PAGE SETU", ":DISPlAY:PAGE?", "SETUP"},
                      EchoCase{"QEL-4102", ":DISPlAY:PAGE SETUP_1", ":DISPlAY:PAGE?", "SETUP1"},
                      EchoCase{"QEL-4201", ":DISPlAY:PAGE OPTION_DA", ":DISPlAY:PAGE?", "OPTION_D/A"},
                      EchoCase{"QEL-4201", ":DISPlAY:PAGE GRAPH", ":DISPlAY:PAGE?", "V_I_P_GRAPH"},
                      EchoCase{"QEL-4102", ":CURR:CONF 5.0mA,200.0mA,20.000A", ":CURR:CONF?",
                               "5.0E-03,200.0E-03,20.000E+00"},
                      EchoCase{"QEL-4201", ":VOLT:CONF ALL", ":VOLT:CONF?", "ALL"},
                      EchoCase{"QEL-4201", ":CURR:POJ OFF", ":CURR:POJ?", "OFF"},
                      EchoCase{"QEL-4201", ":SYNCHRONIZE volt", ":SYNCHRONIZE?", "VOLT"},
                      EchoCase{"QEL-4201", ":HARMONICS:THD TOT", ":HARMONICS:THD?", "TOT"}));

// --- ranges, crest factor and mode ---

struct RangeCase {
    const char* model;
    const char* cf;      // ":CFACTOR" parameter
    const char* command; // range command
    const char* query;   // range query
    // Written differently from the item's field below, though both stand for one range: 150.0V
    // gives 150.0E+00 here and 150.00E+00 there, and 500.0mV on the external input gives 500.0E-03
    // here and 0.5000E+00 there.
    const char* echo;    // its reply
    const char* keyword; // URAN or IRAN
    const char* field;   // the item's field
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.model << " CF" << c.cf << " " << c.command; }

class RangeTexts : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(RangeTexts, ItemFieldsAndQueriesFollowTheRangeInUse)
{
    const RangeCase& c = GetParam();
    sim::ModelInfo info = Model(c.model);
    sim::Instrument instrument(info);
    // Has to come before the range, because the crest factor decides which range texts are
    // accepted. The reverse order could have the range refused and leave the instrument on another
    // one.
    Ask(instrument, std::string(":CFACTOR ") + c.cf);
    Ask(instrument, c.command);
    EXPECT_EQ(AskText(instrument, c.query), c.echo);
    // With a single item the value reply is one field, so it can be compared whole.
    Ask(instrument, ":NUMERIC:NUMBER 1");
    Ask(instrument, std::string(":NUMERIC:ITEM1 ") + c.keyword);
    EXPECT_EQ(AskText(instrument, ":NUMERIC:VALUE?"), c.field);
}

// The keyword carries an element number for the models with several elements, and the two-element
// family uses 1 and 3, hence "IRAN,3". For the external inputs the query gives the voltage alone:
// "EXTERNAL1,2.50V" reads 2.50E+00, with no sign of which input was chosen.
INSTANTIATE_TEST_SUITE_P(Tables, RangeTexts,
                         ::testing::Values(RangeCase{"QEL-4102", "3", ":VOLTAGE:RANGE 150.0V",
                                                     ":VOLTAGE:RANGE?", "150.0E+00", "URAN", "150.00E+00"},
                                           RangeCase{"QEL-4102", "6", ":VOLTAGE:RANGE 7.5V",
                                                     ":VOLTAGE:RANGE?", "7.5E+00", "URAN", "7.5000E+00"},
                                           RangeCase{"QEL-4102", "3", ":CURRENT:RANGE 5.0mA",
                                                     ":CURRENT:RANGE?", "5.0E-03", "IRAN", "5.0000E-03"},
                                           RangeCase{"QEL-4102", "6", ":CURRENT:RANGE 2.5mA",
                                                     ":CURRENT:RANGE?", "2.5E-03", "IRAN", "2.5000E-03"},
                                           RangeCase{"QEL-4201", "3", ":CURRENT:RANGE 500.0mA",
                                                     ":CURRENT:RANGE?", "500.0E-03", "IRAN", "500.00E-03"},
                                           RangeCase{"QEL-4201", "A6", ":CURRENT:RANGE 10.0000A",
                                                     ":CURRENT:RANGE?", "10.0000E+00", "IRAN", "10.0000E+00"},
                                           RangeCase{"QEL-4201", "3", ":CURRENT:RANGE EXTERNAL1,2.50V",
                                                     ":CURRENT:RANGE?", "2.50E+00", "IRAN", "2.5000E+00"},
                                           RangeCase{"QEL-4201", "6", ":CURRENT:RANGE EXTERNAL2,500.0mV",
                                                     ":CURRENT:RANGE?", "500.0E-03", "IRAN", "0.5000E+00"},
                                           RangeCase{"QEL-4203", "3", ":VOLTAGE:RANGE 1000.0V",
                                                     ":VOLTAGE:RANGE?", "1000.0E+00", "URAN,1", "1000.0E+00"},
                                           RangeCase{"QEL-4203", "3", ":CURRENT:RANGE 500.0mA",
                                                     ":CURRENT:RANGE?", "500.0E-03", "IRAN,1", "500.00E-03"},
                                           RangeCase{"QEL-4203-HC", "6", ":CURRENT:RANGE 30.00A",
                                                     ":CURRENT:RANGE?", "30.00E+00", "IRAN,2", "30.0000E+00"},
                                           RangeCase{"QEL-4202-HC", "3", ":CURRENT:RANGE 1.0A",
                                                     ":CURRENT:RANGE?", "1.0E+00", "IRAN,3", "1.0000E+00"}));

TEST(Ranges, EarlySingleElementFirmwareKeepsTheOldExt2Form)
{
    sim::ModelInfo info = Model("QEL-4201");
    // Replaces the model's default, since the rule under test hangs on the firmware version and
    // not on the model alone.
    info.Firmware = "V1.05";
    sim::Instrument instrument(info);
    Ask(instrument, ":CFACTOR 6");
    Ask(instrument, ":CURRENT:RANGE EXTERNAL2,500.0mV"); // the later form is not taken
    Ask(instrument, ":CURRENT:RANGE EXTERNAL2,0.50V");
    // The decimals tell which of the two commands was taken. Had the first one been accepted and
    // the second refused, the reply would read 500.0E-03, as it does in the table above.
    EXPECT_EQ(AskText(instrument, ":CURRENT:RANGE?"), "0.50E+00");
    // That firmware also drops auto ranging on a new crest factor.
    Ask(instrument, ":VOLTAGE:AUTO 1");
    // The factor was 6 until now, so this is a real change and not a repeat of the value in force.
    Ask(instrument, ":CFACTOR 3");
    EXPECT_EQ(AskText(instrument, ":VOLTAGE:AUTO?"), "0");
    EXPECT_EQ(AskText(instrument, ":CFACTOR?"), "3");
}

TEST(Ranges, CrestFactorAndAutoRangeCommands)
{
    sim::Instrument instrument(Model("QEL-4102"));
    EXPECT_EQ(AskText(instrument, ":CFACTOR?"), "3");
    Ask(instrument, ":CFACTOR A6"); // not on the basic family
    EXPECT_EQ(AskText(instrument, ":CFACTOR?"), "3");
    Ask(instrument, ":CFACTOR 6");
    EXPECT_EQ(AskText(instrument, ":CFACTOR?"), "6");
    // Still on after the change of crest factor, unlike the early firmware in the test before,
    // where the same change switches it off.
    EXPECT_EQ(AskText(instrument, ":VOLTAGE:AUTO?"), "1");
    Ask(instrument, ":VOLTAGE:RANGE 60.0V"); // a CF3 form under CF6: refused
    EXPECT_EQ(AskText(instrument, ":VOLTAGE:AUTO?"), "1");
    // Half of 150 V and so a valid form under crest factor 6. Choosing a range by hand ends auto
    // ranging, which the next check sees.
    Ask(instrument, ":VOLTAGE:RANGE 75.0V");
    EXPECT_EQ(AskText(instrument, ":VOLTAGE:AUTO?"), "0");
    EXPECT_EQ(AskText(instrument, ":VOLTAGE:RANGE?"), "75.0E+00");
    Ask(instrument, ":CURRENT:AUTO 0");
    EXPECT_EQ(AskText(instrument, ":CURRENT:AUTO?"), "0");
}

TEST(Ranges, AutoRangeFollowsTheLoad)
{
    // About 230 V and a current between 0.9 and 1.7 A.
    sim::Instrument instrument(Model("QEL-4201"));
    // Nothing has been sent before this query, so the test also relies on a new instrument
    // starting with auto ranging on. It settles on 300 V for a reading of about 230 V.
    EXPECT_EQ(AskText(instrument, ":VOLTAGE:RANGE?"), "300.0E+00");
    std::string current = AskText(instrument, ":CURRENT:RANGE?");
    // Either range is right, because the current moves: 0.9 A fits the 1 A range while 1.7 A needs
    // the 2 A one.
    EXPECT_TRUE(current == "1.000E+00" || current == "2.000E+00") << current;
}

struct ModeCase {
    const char* model;
    const char* token;
    const char* reply;
};

TEST(Modes, TokensOfEachClass)
{
    // A token that a family does not know leads to its AC+DC mode, which is spelt in two ways. The
    // basic model reads ACDC after RMS or VME, and the two-element model reads RMS after ACDC.
    ModeCase rows[] = {{"QEL-4102", "DC", "DC"},    {"QEL-4102", "ACDC", "ACDC"}, {"QEL-4102", "RMS", "ACDC"},
                       {"QEL-4102", "VME", "ACDC"}, {"QEL-4201", "RMS", "RMS"},   {"QEL-4201", "VME", "VME"},
                       {"QEL-4203", "ac", "AC"},    {"QEL-4202", "ACDC", "RMS"}};
    for (const ModeCase& row : rows) {
        // A new instrument for each row, so that no mode from the row before can pass for a
        // result.
        sim::Instrument instrument(Model(row.model));
        Ask(instrument, std::string(":MODE ") + row.token);
        EXPECT_EQ(AskText(instrument, ":MODE?"), row.reply) << row.model << " " << row.token;
    }
}

// --- numeric items ---

struct HeaderCase {
    const char* model;
    const char* mode;   // ":MODE" token, "" for the default (AC+DC)
    const char* item;   // parameter of ":NUMERIC:ITEM1"
    const char* header; // what ":NUMERIC:HEADER?" names; "S..." when the item is refused
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.model << " " << c.mode << " " << c.item; }

class HeaderNames : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(HeaderNames, NamesFollowClassModeAndElement)
{
    const HeaderCase& c = GetParam();
    sim::Instrument instrument(Model(c.model));
    // An empty token sends nothing, which leaves the instrument in the mode it starts with.
    if (*c.mode != '\0')
        Ask(instrument, std::string(":MODE ") + c.mode);
    // One item makes the header reply a single name, which the table can hold as it is.
    Ask(instrument, ":NUMERIC:NUMBER 1");
    Ask(instrument, ":NUMERIC:ITEM1 S"); // a known start, kept when the item is refused
    Ask(instrument, std::string(":NUMERIC:ITEM1 ") + c.item);
    EXPECT_EQ(AskText(instrument, ":NUMERIC:HEADER?"), c.header) << c.model << " " << c.item;
}

// The mode leaves no trace in these names: U under DC is still "Urms". Some names share nothing
// with their keyword, such as PF for LAMB and deg for PHI, so they cannot be derived and have to
// be looked up.
INSTANTIATE_TEST_SUITE_P(
    Class1, HeaderNames,
    ::testing::Values(HeaderCase{"QEL-4102", "DC", "U", "Urms"}, HeaderCase{"QEL-4102", "AC", "I", "Irms"},
                      HeaderCase{"QEL-4102", "", "UPP", "U+pK"}, HeaderCase{"QEL-4102", "", "IMP", "I-pK"},
                      HeaderCase{"QEL-4102", "", "LAMB", "PF"}, HeaderCase{"QEL-4102", "", "PHI", "deg"},
                      HeaderCase{"QEL-4102", "", "FU", "fU"}, HeaderCase{"QEL-4102", "", "ITHD", "Ithd"},
                      HeaderCase{"QEL-4102", "", "TIME", "Time"}, HeaderCase{"QEL-4102", "", "WHM", "WP-"},
                      HeaderCase{"QEL-4102", "", "AHP", "q+"}, HeaderCase{"QEL-4102", "", "URAN", "URange"},
                      HeaderCase{"QEL-4102", "", "IRAN", "IRange"},
                      HeaderCase{"QEL-4102", "", "WARN", "WARN"},
                      // The basic family has no mode-bound items, no MATH and takes no element.
                      HeaderCase{"QEL-4102", "", "UDC", "S"}, HeaderCase{"QEL-4102", "", "MATH", "S"},
                      HeaderCase{"QEL-4102", "", "P,1", "S"}, HeaderCase{"QEL-4102", "", "BOGUS", "S"}));

// Here the mode shows in the name: U becomes Udc, Uac, Urms or Umn. The current differs in one
// mode, since VME gives "Irms". Element 1 may be left out or given, with the same "P-E1" as the
// result, while element 2 is refused. WARN takes no element suffix.
INSTANTIATE_TEST_SUITE_P(
    Class2, HeaderNames,
    ::testing::Values(
        HeaderCase{"QEL-4201", "DC", "U", "Udc-E1"}, HeaderCase{"QEL-4201", "AC", "U", "Uac-E1"},
        HeaderCase{"QEL-4201", "RMS", "U", "Urms-E1"}, HeaderCase{"QEL-4201", "VME", "U", "Umn-E1"},
        HeaderCase{"QEL-4201", "DC", "I", "Idc-E1"}, HeaderCase{"QEL-4201", "AC", "I", "Iac-E1"},
        HeaderCase{"QEL-4201", "VME", "I", "Irms-E1"}, HeaderCase{"QEL-4201", "", "P", "P-E1"},
        HeaderCase{"QEL-4201", "", "URMN", "Urmn-E1"}, HeaderCase{"QEL-4201", "", "MCR", "MCR-E1"},
        HeaderCase{"QEL-4201", "", "WARN", "WARN"}, HeaderCase{"QEL-4201", "", "P,1", "P-E1"},
        HeaderCase{"QEL-4201E", "", "IRAN", "IRange-E1"}, HeaderCase{"QEL-4201", "", "EFFI", "S-E1"},
        HeaderCase{"QEL-4201", "", "P,2", "S-E1"}));

// An item without an element means element 1, so EFFI and "EFFI,1" give the same name. The sum is
// asked for as SIGMA and is named "-SIGMA". Refused rows show "S-E1", the known start that the
// test sets first.
INSTANTIATE_TEST_SUITE_P(
    Class3And4, HeaderNames,
    ::testing::Values(
        HeaderCase{"QEL-4203", "", "P,2", "P-E2"}, HeaderCase{"QEL-4203", "", "P,3", "P-E3"},
        HeaderCase{"QEL-4203", "", "WH,SIGMA", "WP-SIGMA"}, HeaderCase{"QEL-4203", "", "EFFI", "EFFi-E1"},
        HeaderCase{"QEL-4203", "", "EFFI,1", "EFFi-E1"}, HeaderCase{"QEL-4203", "", "TIME,3", "Time-E3"},
        HeaderCase{"QEL-4203", "AC", "U,1", "Uac-E1"}, HeaderCase{"QEL-4203", "VME", "I,SIGMA", "Irms-SIGMA"},
        HeaderCase{"QEL-4203", "", "WARN,1", "WARN"}, HeaderCase{"QEL-4203-HC", "", "IRAN,2", "IRange-E2"},
        HeaderCase{"QEL-4202", "", "P,3", "P-E3"}, HeaderCase{"QEL-4202", "", "P,SIGMA", "P-SIGMA"},
        // The two-element family has no element 2; "SIGM" is the display's form only.
        HeaderCase{"QEL-4202", "", "P,2", "S-E1"}, HeaderCase{"QEL-4203", "", "P,SIGM", "S-E1"},
        HeaderCase{"QEL-4203", "", "P,4", "S-E1"}));

TEST(NumericItems, CountSetsTheNumberOfNamesAndFields)
{
    for (const char* model : {"QEL-4102", "QEL-4201", "QEL-4203", "QEL-4202"}) {
        // The same instrument goes through the rising counts and ends at 200, the largest one
        // allowed. The refused counts after the loop have to leave exactly that value, so the
        // order of the counts matters.
        sim::Instrument instrument(Model(model));
        for (int count : {1, 12, 34, 200}) {
            Ask(instrument, ":NUMERIC:NUMBER " + std::to_string(count));
            EXPECT_EQ(AskText(instrument, ":NUMERIC:NUMBER?"), std::to_string(count));
            EXPECT_EQ(Fields(AskText(instrument, ":NUMERIC:HEADER?")).size(), static_cast<size_t>(count))
                << model;
            EXPECT_EQ(Fields(AskText(instrument, ":NUMERIC:VALUE?")).size(), static_cast<size_t>(count))
                << model;
        }
        // Out of range: the count stays.
        Ask(instrument, ":NUMERIC:NUMBER 0");
        Ask(instrument, ":NUMERIC:NUMBER 201");
        Ask(instrument, ":NUMERIC:NUMBER x");
        EXPECT_EQ(AskText(instrument, ":NUMERIC:NUMBER?"), "200");
    }
}

TEST(NumericItems, HeaderListsThePositionsInOrder)
{
    sim::Instrument instrument(Model("QEL-4203"));
    Ask(instrument, ":NUMERIC:NUMBER 4");
    Ask(instrument, ":NUMERIC:ITEM1 U,1");
    Ask(instrument, ":NUMERIC:ITEM2 P,3");
    Ask(instrument, ":numeric:item3 wh,sigma");
    Ask(instrument, ":NUMERIC:ITEM4 WARN,1");
    EXPECT_EQ(AskText(instrument, ":NUMERIC:HEADER?"), "Urms-E1,P-E3,WP-SIGMA,WARN");
    EXPECT_EQ(AskText(instrument, ":NUMERIC:ITEM2?"), "P,3");
    // Positions count from 1, as in the command, but elements are stored from 0. Elements 1 to 3
    // are therefore 0 to 2, and 3 stands for SIGMA.
    EXPECT_EQ(instrument.NumericItemAt(3).function, sim::FnWH);
    EXPECT_EQ(instrument.NumericItemAt(3).element, 3);
}

TEST(NumericValues, FieldsTakeTheInstrumentsNumberForms)
{
    sim::Instrument instrument(Model("QEL-4102"));
    instrument.SetWarnFlags("0100");
    const char* items[] = {"U",    "I",    "P",  "LAMB", "CFU",  "PHI", "FU",
                           "UTHD", "TIME", "WH", "URAN", "IRAN", "WARN"};
    Ask(instrument, ":NUMERIC:NUMBER " + std::to_string(std::size(items)));
    // The array counts from 0 and the item commands from 1, hence i + 1.
    for (size_t i = 0; i < std::size(items); ++i)
        Ask(instrument, ":NUMERIC:ITEM" + std::to_string(i + 1) + " " + items[i]);
    std::vector<std::string> fields = Fields(AskText(instrument, ":NUMERIC:VALUE?"));
    // Stops the test on a wrong count, because the checks below index the fields directly.
    ASSERT_EQ(fields.size(), std::size(items));
    // These are the positions of U, I, P, PHI, FU, UTHD and WH in the list above; LAMB and CFU, at
    // 3 and 4, have the ratio form instead. An item added or moved in the list shifts the
    // positions here and in the checks below.
    for (int i : {0, 1, 2, 5, 6, 7, 9})
        EXPECT_TRUE(simtest::IsEngineering(fields[i])) << items[i] << " " << fields[i];
    for (int i : {3, 4})
        EXPECT_TRUE(simtest::IsRatio(fields[i])) << items[i] << " " << fields[i];
    // About 230 V and 1.25 A on the default load; exponent 0 and 3 steps only.
    EXPECT_NEAR(std::stod(fields[0]), 230, 5);
    EXPECT_EQ(fields[0].substr(fields[0].size() - 4), "E+00");
    EXPECT_NEAR(std::stod(fields[6]), 50, 0.1);
    // The integration time is a plain whole number of seconds, and 0 because no integration was
    // started.
    EXPECT_EQ(fields[8], "0");
    EXPECT_EQ(fields[10], "300.00E+00");
    EXPECT_EQ(fields[12], "0100");
}

TEST(NumericValues, FixedFieldsForNanInfAndSmallExponents)
{
    sim::Instrument instrument(Model("QEL-4203"));
    // Elements are counted from 0 in this call: 1 is the element that the command calls "P,2", 0
    // is "I,1", and 3 is SIGMA.
    instrument.SetItemField("P", 1, "NAN");
    instrument.SetItemField("I", 0, "INF");
    // The field is passed on as written and not formatted again. The instrument's own formatting
    // of the same value would give 0.0050E-03, as the number form test at the end shows.
    instrument.SetItemField("WH", 3, "5.0000E-06");
    Ask(instrument, ":NUMERIC:NUMBER 4");
    Ask(instrument, ":NUMERIC:ITEM1 P,2");
    Ask(instrument, ":NUMERIC:ITEM2 I,1");
    Ask(instrument, ":NUMERIC:ITEM3 WH,SIGMA");
    Ask(instrument, ":NUMERIC:ITEM4 P,1");
    std::vector<std::string> fields = Fields(AskText(instrument, ":NUMERIC:VALUE?"));
    EXPECT_EQ(fields[0], "NAN");
    EXPECT_EQ(fields[1], "INF");
    EXPECT_EQ(fields[2], "5.0000E-06");
    // Element 1 of the same function keeps its measured value, so a fixed field applies to one
    // element and not to the whole function.
    EXPECT_NE(fields[3], "NAN");
    instrument.ClearItemFields();
    EXPECT_NE(Fields(AskText(instrument, ":NUMERIC:VALUE?"))[0], "NAN");
}

TEST(NumericValues, DistortionReadsNanWhileHarmonicsAreOff)
{
    sim::Instrument instrument(Model("QEL-4201"));
    Ask(instrument, ":NUMERIC:NUMBER 2");
    Ask(instrument, ":NUMERIC:ITEM1 UTHD");
    Ask(instrument, ":NUMERIC:ITEM2 ITHD");
    // Both items stay in place and are still answered, so the number of fields does not change
    // when harmonics are off. A reader just has to accept NAN.
    Ask(instrument, ":HARMONICS:THD OFF");
    EXPECT_EQ(AskText(instrument, ":NUMERIC:VALUE?"), "NAN,NAN");
    Ask(instrument, ":HARMONICS:THD FUND");
    EXPECT_NE(AskText(instrument, ":NUMERIC:VALUE?"), "NAN,NAN");
}

TEST(NumericValues, MoveOverTimeAndRepeatWithTheSeed)
{
    // Builds a new instrument on each call and sends it the same commands, so two series can
    // differ by their seed alone.
    auto series = [](uint64_t seed) {
        sim::Instrument instrument(sim::ModelInfoFor("QEL-4201"), seed);
        Ask(instrument, ":NUMERIC:NUMBER 3");
        Ask(instrument, ":NUMERIC:ITEM1 U");
        Ask(instrument, ":NUMERIC:ITEM2 I");
        Ask(instrument, ":NUMERIC:ITEM3 P");
        std::vector<std::string> replies;
        for (int i = 0; i < 5; ++i)
            replies.push_back(AskText(instrument, ":NUMERIC:VALUE?"));
        return replies;
    };
    std::vector<std::string> first = series(7);
    EXPECT_EQ(first, series(7));
    EXPECT_NE(first, series(8));
    // Starts at 1 to compare each reply with the one before it. Replies that stood still would
    // make a display look frozen even though the link works.
    for (size_t i = 1; i < first.size(); ++i)
        EXPECT_NE(first[i], first[i - 1]);
}

TEST(NumericValues, SumOfTheTwoElementFamilyCountsElementsOneAndThree)
{
    sim::Instrument instrument(Model("QEL-4202"));
    Ask(instrument, ":NUMERIC:NUMBER 4");
    Ask(instrument, ":NUMERIC:ITEM1 P,1");
    Ask(instrument, ":NUMERIC:ITEM2 P,3");
    Ask(instrument, ":NUMERIC:ITEM3 P,SIGMA");
    Ask(instrument, ":NUMERIC:ITEM4 U,1");
    std::vector<std::string> f = Fields(AskText(instrument, ":NUMERIC:VALUE?"));
    // Printed values are rounded to five digits, so the two parts need not add up exactly. In the
    // hundreds of watts a field has two decimals, and three roundings of at most 0.005 come to
    // 0.015, well within the 0.05 allowed.
    EXPECT_NEAR(std::stod(f[0]) + std::stod(f[1]), std::stod(f[2]), 0.05);
}

TEST(Integrator, TimeAndEnergyCountWhileRunning)
{
    // The clock reads this variable by reference, in milliseconds, so the test moves time on by
    // changing it and does not have to wait. It is declared before the instrument and therefore
    // outlives it.
    uint32_t now = 1000;
    sim::Instrument instrument(Model("QEL-4102"));
    instrument.SetClock([&now] { return now; });
    Ask(instrument, ":NUMERIC:NUMBER 3");
    Ask(instrument, ":NUMERIC:ITEM1 TIME");
    Ask(instrument, ":NUMERIC:ITEM2 WH");
    Ask(instrument, ":NUMERIC:ITEM3 AH");
    EXPECT_EQ(Fields(AskText(instrument, ":NUMERIC:VALUE?"))[0], "0");
    Ask(instrument, ":INTEGRATE:START");
    EXPECT_TRUE(instrument.Integrating());
    // One hour, two minutes and five seconds. At 260 W that makes 260 x 3725 / 3600, about 269 Wh,
    // which is where the 270 in the energy check comes from.
    now += 3725 * 1000;
    std::vector<std::string> f = Fields(AskText(instrument, ":NUMERIC:VALUE?"));
    EXPECT_EQ(f[0], "3725");
    // Roughly 260 W for an hour and a bit, and 1.25 A likewise.
    EXPECT_NEAR(std::stod(f[1]) * (f[1].find("E+03") != std::string::npos ? 1000 : 1), 270, 80);
    Ask(instrument, ":INTEGRATE:STOP");
    // These 100 seconds pass after the stop and must not be counted.
    now += 100 * 1000;
    EXPECT_EQ(Fields(AskText(instrument, ":NUMERIC:VALUE?"))[0], "3725");
    // Sent after the stop, because a reset has no effect on a running integrator. Time and energy
    // both go back to zero.
    Ask(instrument, ":INTEGRATE:RESET");
    f = Fields(AskText(instrument, ":NUMERIC:VALUE?"));
    EXPECT_EQ(f[0], "0");
    EXPECT_EQ(f[1], "0.0000E+00");
}

TEST(Integrator, StandardModeStopsAtTheSetTime)
{
    uint32_t now = 0;
    sim::Instrument instrument(Model("QEL-4201"));
    instrument.SetClock([&now] { return now; });
    Ask(instrument, ":INTEGRATE:MODE STAN");
    // Hours, minutes and seconds, so the integration is to last 10 seconds.
    Ask(instrument, ":INTEGRATE:TIMER 0,0,10");
    Ask(instrument, ":NUMERIC:NUMBER 1");
    Ask(instrument, ":NUMERIC:ITEM1 TIME");
    Ask(instrument, ":INTEGRATE:START");
    now = 4000;
    EXPECT_EQ(AskText(instrument, ":NUMERIC:VALUE?"), "4");
    // Jumps from 4 to 25 seconds with no query in between. The reading must be cut back to the set
    // 10 seconds and the integrator must have stopped, although nothing looked at it when the time
    // was up.
    now = 25000;
    EXPECT_EQ(AskText(instrument, ":NUMERIC:VALUE?"), "10");
    EXPECT_FALSE(instrument.Integrating());
}

TEST(Integrator, ModeFunctionAndSetTimeAreKeptInTheSettingsMemory)
{
    sim::Instrument instrument(Model("QEL-4201"));
    Ask(instrument, ":INTEGRATE:MODE STAN");
    Ask(instrument, ":INTEGRATE:FUNCTION AMPE");
    Ask(instrument, ":INTEGRATE:TIMER 1,2,3");
    // This model answers NORM even though STAN was taken, as the stored mode 1 below shows. The
    // query alone is therefore no proof of the mode in force.
    EXPECT_EQ(AskText(instrument, ":INTEGRATE:MODE?"), "NORM");
    EXPECT_EQ(AskText(instrument, ":INTEGRATE:TIMER?"), "1,2,3");
    // A copy of the settings as they stand now. It does not follow later commands, so it is
    // fetched again further down.
    sim::SettingsState memory = instrument.Memory();
    EXPECT_EQ(memory.IntegMode, 1);
    EXPECT_EQ(memory.IntegFunction, 1);
    EXPECT_EQ(memory.IntegTime.Hours, 1);
    EXPECT_EQ(memory.IntegTime.Minutes, 2);
    EXPECT_EQ(memory.IntegTime.Seconds, 3);
    // A time the instrument does not take leaves the memory and the read-back as they were.
    Ask(instrument, ":INTEGRATE:TIMER 0,60,0");
    Ask(instrument, ":INTEGRATE:MODE CONT");
    EXPECT_EQ(AskText(instrument, ":INTEGRATE:TIMER?"), "1,2,3");
    memory = instrument.Memory();
    EXPECT_EQ(memory.IntegTime.Minutes, 2);
    // The refused time did not keep the next command from working: the mode has moved from 1 for
    // STAN to 2 for CONT.
    EXPECT_EQ(memory.IntegMode, 2);
}

TEST(Integrator, AResetOfTheBasicFamilyAveragesOverTwoAndLeavesARunningIntegrator)
{
    for (const char* model : {"QEL-4102", "QEL-4201"}) {
        // Adds the model to each failure message, since both run through the same lines.
        SCOPED_TRACE(model);
        uint32_t now = 0;
        sim::Instrument instrument(Model(model));
        instrument.SetClock([&now] { return now; });
        // Set to something other than 2, so that the change made by the reset can be told from a
        // count that was 2 all along.
        Ask(instrument, ":MEASURE:AVERAGING:COUNT 8");
        Ask(instrument, ":NUMERIC:NUMBER 1");
        Ask(instrument, ":NUMERIC:ITEM1 TIME");
        Ask(instrument, ":INTEGRATE:START");
        now = 5000;
        // Sent while the integrator runs, it must neither stop it nor clear its time: the value
        // query still gives 5 seconds. The same command after the stop does clear it, and on the
        // basic model the averaging count then reads 2 where the other model keeps 8.
        Ask(instrument, ":INTEGRATE:RESET");
        EXPECT_TRUE(instrument.Integrating());
        EXPECT_EQ(AskText(instrument, ":NUMERIC:VALUE?"), "5");
        Ask(instrument, ":INTEGRATE:STOP");
        Ask(instrument, ":INTEGRATE:RESET");
        EXPECT_EQ(AskText(instrument, ":NUMERIC:VALUE?"), "0");
        EXPECT_EQ(AskText(instrument, ":MEASURE:AVERAGING:COUNT?"),
                  std::string(model) == "QEL-4102" ? "2" : "8");
    }
}

// --- harmonics ---

namespace {

// The acceptance rule the program applies: comma count, and the four markers in place.
bool Framed(const std::string& reply, int modelClass, int element)
{
    // The reply holds n voltage values followed by n current values, which are 2n fields with 2n -
    // 1 commas between them. For class 1 n is 13, giving 26 fields and 25 commas.
    int n = sim::HarmonicsOrders(modelClass);
    // The first flag picks the voltage or the current half, the second the start or the end marker
    // of that half.
    std::string vs = sim::HarmonicsMarker(modelClass, element, true, true);
    std::string ve = sim::HarmonicsMarker(modelClass, element, true, false);
    std::string as = sim::HarmonicsMarker(modelClass, element, false, true);
    std::string ae = sim::HarmonicsMarker(modelClass, element, false, false);
    std::vector<size_t> commas;
    for (size_t i = 0; i < reply.size(); ++i)
        if (reply[i] == ',')
            commas.push_back(i);
    // Also guards the next step, which indexes the list of commas and needs at least n of them.
    if (static_cast<int>(commas.size()) != 2 * n - 1)
        return false;
    // The comma that parts the two halves: with n = 13 it is commas[12], the thirteenth. The
    // voltage end marker has to stand right before it and the current start marker right after it.
    size_t nth = commas[n - 1];
    // One length is used for all four markers, so they have to be equally long; a marker of
    // another length would make its comparison fail.
    size_t l = vs.size();
    // The test nth >= l stands before nth - l is worked out, as the subtraction is unsigned and
    // would wrap round when the comma comes too early.
    return reply.compare(0, l, vs) == 0 && nth >= l && reply.compare(nth - l, l, ve) == 0 &&
           reply.compare(nth + 1, l, as) == 0 && reply.size() >= l &&
           reply.compare(reply.size() - l, l, ae) == 0;
}

} // namespace

TEST(Harmonics, FieldCountsAndMarkersPerClassAndElement)
{
    struct Row {
        const char* model;
        const char* query;
        // Counted from 0 for the marker, while the query counts from 1: "? 3" belongs to element 2
        // here. Models that take no number in the query use 0.
        int element;
        size_t fields;
    } rows[] = {{"QEL-4102", ":RECALL:THD:ALL?", 0, 26},    {"QEL-4201", ":RECALL:THD:ALL?", 0, 102},
                {"QEL-4203", ":RECALL:THD:ALL? 1", 0, 102}, {"QEL-4203", ":RECALL:THD:ALL? 2", 1, 102},
                {"QEL-4203", ":RECALL:THD:ALL? 3", 2, 102}, {"QEL-4202", ":RECALL:THD:ALL? 3", 2, 102},
                {"QEL-4202", ":RECALL:THD:ALL? 2", 1, 102}};
    for (const Row& row : rows) {
        sim::Instrument instrument(Model(row.model));
        sim::ModelInfo info = instrument.Model();
        std::string reply = AskText(instrument, row.query);
        EXPECT_EQ(Fields(reply).size(), row.fields) << row.model << " " << row.query;
        EXPECT_TRUE(Framed(reply, info.ModelClass, row.element)) << row.model << " " << row.query;
    }
}

TEST(Harmonics, AmplitudesArePlainDecimalsAndTheFundamentalLeads)
{
    sim::Instrument instrument(Model("QEL-4102"));
    std::string reply = AskText(instrument, ":RECALL:THD:ALL?");
    std::vector<std::string> f = Fields(reply);
    // The markers are three characters long and stick to the first and last value of each half
    // with no comma between. Those are fields 0 and 12 for the voltage and 13 and 25 for the
    // current, and they have to be cut off before the values can be read as numbers.
    f[0] = f[0].substr(3);
    f[12] = f[12].substr(0, f[12].size() - 3);
    f[13] = f[13].substr(3);
    f[25] = f[25].substr(0, f[25].size() - 3);
    for (const std::string& v : f)
        EXPECT_TRUE(simtest::IsPlain(v)) << v;
    EXPECT_NEAR(std::stod(f[0]), 230, 5);
    // Covers the other twelve voltage values, which must stay below a tenth of the first, so under
    // about 23 V for 230 V.
    for (int k = 1; k < 13; ++k)
        EXPECT_LT(std::stod(f[k]), std::stod(f[0]) * 0.1);
    EXPECT_GT(std::stod(f[15]), std::stod(f[17])); // third harmonic of the current above the fifth
}

// The element number is required or forbidden, never optional: a single-element model stays silent
// when given one, and a three-element model when it is missing or above 3. On the link this looks
// like a timeout and not like an error message.
TEST(Harmonics, WrongElementFormsGetNoReply)
{
    sim::Instrument single(Model("QEL-4201"));
    EXPECT_EQ(Ask(single, ":RECALL:THD:ALL? 1"), "");
    sim::Instrument multi(Model("QEL-4203"));
    EXPECT_EQ(Ask(multi, ":RECALL:THD:ALL?"), "");
    EXPECT_EQ(Ask(multi, ":RECALL:THD:ALL? 4"), "");
}

// --- waveform blocks ---

struct WaveCase {
    const char* model;
    sim::Link link;
    const char* query;
    // Counts the whole block, with its framing and the closing CR LF.
    size_t length;
};

void PrintTo(const WaveCase& c, std::ostream* os)
{
    *os << c.model << " link " << static_cast<int>(c.link) << " " << c.query;
}

class WaveLengths : public ::testing::TestWithParam<WaveCase>
{
};

TEST_P(WaveLengths, BlocksHaveTheExactLengthOfLinkAndClass)
{
    const WaveCase& c = GetParam();
    sim::Instrument instrument(Model(c.model));
    instrument.SetSerialTerminator(sim::Terminator::CR); // blocks end in CR LF whatever the text terminator
    std::string block = Ask(instrument, c.query, c.link);
    EXPECT_EQ(block.size(), c.length) << c.query;
    EXPECT_EQ(block.substr(block.size() - 2), "\r\n");
}

// Each length follows from the samples. Class 1 sends 481 per channel, at two bytes on serial and
// TCP and four hex digits on GPIB. With three framing characters before and after and CR LF, one
// channel takes 3 + 962 + 3 + 2 = 970 bytes, or 3 + 1924 + 3 + 2 = 1932 on GPIB. QEL-4201 sends
// 600 samples, and the models with several elements have four framing characters: 4 + 1200 + 4 + 2
// = 1210. Both channels in one block share a single CR LF.
INSTANTIATE_TEST_SUITE_P(
    Links, WaveLengths,
    ::testing::Values(WaveCase{"QEL-4102", sim::Link::Serial, ":RECALL:PROCESSOR:AD:ALL?", 1938},
                      WaveCase{"QEL-4102", sim::Link::Serial, ":RECALL:PROCESSOR:AD:VOLTAGE?", 970},
                      WaveCase{"QEL-4102", sim::Link::Tcp, ":RECALL:PROCESSOR:AD:CURRENT?", 970},
                      WaveCase{"QEL-4102", sim::Link::Gpib, ":RECALL:PROCESSOR:AD:VOLTAGE?", 1932},
                      WaveCase{"QEL-4102", sim::Link::Gpib, ":RECALL:PROCESSOR:AD:CURRENT?", 1932},
                      WaveCase{"QEL-4201", sim::Link::Serial, ":RECALL:PROCESSOR:AD:ALL?", 2414},
                      WaveCase{"QEL-4201", sim::Link::Tcp, ":RECALL:PROCESSOR:AD:VOLTAGE?", 1208},
                      WaveCase{"QEL-4201", sim::Link::Gpib, ":RECALL:PROCESSOR:AD:VOLTAGE?", 2408},
                      WaveCase{"QEL-4201", sim::Link::Gpib, ":RECALL:PROCESSOR:AD:ALL?", 4814},
                      WaveCase{"QEL-4203", sim::Link::Serial, ":RECALL:PROCESSOR:AD:ALL? 1", 2418},
                      WaveCase{"QEL-4203", sim::Link::Tcp, ":RECALL:PROCESSOR:AD:VOLTAGE? 2", 1210},
                      WaveCase{"QEL-4203", sim::Link::Tcp, ":RECALL:PROCESSOR:AD:CURRENT? 3", 1210},
                      WaveCase{"QEL-4202", sim::Link::Gpib, ":RECALL:PROCESSOR:AD:VOLTAGE? 3", 2410},
                      WaveCase{"QEL-4202", sim::Link::Gpib, ":RECALL:PROCESSOR:AD:CURRENT? 2", 2410},
                      WaveCase{"QEL-4203-HC", sim::Link::Gpib, ":RECALL:PROCESSOR:AD:ALL? 1", 4818}));

namespace {

// Joins two bytes per sample, high byte first: 0x80 and 0x10 give 128 x 256 + 16 = 32784. The cast
// to unsigned char is needed because plain char may be signed, and 0x80 would then count as -128.
// The block has to reach at least to first + 2 * count, as the indexing is not checked.
std::vector<int> BinaryWords(const std::string& block, size_t first, int count)
{
    std::vector<int> words;
    for (int k = 0; k < count; ++k)
        words.push_back(static_cast<unsigned char>(block[first + 2 * k]) * 256 +
                        static_cast<unsigned char>(block[first + 2 * k + 1]));
    return words;
}

// The same for the text form, four digits per sample: "8010" gives 32784 as well. A character that
// cannot start a hex number makes stoi throw, which fails the test.
std::vector<int> HexWords(const std::string& block, size_t first, int count)
{
    std::vector<int> words;
    for (int k = 0; k < count; ++k)
        words.push_back(std::stoi(block.substr(first + 4 * k, 4), nullptr, 16));
    return words;
}

} // namespace

TEST(Waveform, BinaryAndHexCarryTheSameSamplesWhereTheDecoderLooks)
{
    struct Row {
        const char* model;
        const char* query;
        // Offsets into the block, with the current following the voltage: in class 1 the binary
        // voltage ends at 3 + 962 = 965, and six framing characters later the current starts at
        // 971. In hex it is 3 + 1924 + 6 = 1933.
        size_t voltStart, currentStart, voltStartHex, currentStartHex;
        int samples;
    } rows[] = {{"QEL-4102", ":RECALL:PROCESSOR:AD:ALL?", 3, 971, 3, 1933, 481},
                {"QEL-4201", ":RECALL:PROCESSOR:AD:ALL?", 3, 1209, 3, 2409, 600},
                {"QEL-4203", ":RECALL:PROCESSOR:AD:ALL? 2", 4, 1212, 4, 2412, 600}};
    for (const Row& row : rows) {
        // Two instruments with the same seed, each asked once, so that both send the same reading.
        // Asking one instrument twice would not do, because its readings move on between queries.
        sim::Instrument binary(Model(row.model), 3);
        sim::Instrument hex(Model(row.model), 3);
        std::string b = Ask(binary, row.query, sim::Link::Serial);
        std::string h = Ask(hex, row.query, sim::Link::Gpib);
        EXPECT_EQ(BinaryWords(b, row.voltStart, row.samples), HexWords(h, row.voltStartHex, row.samples))
            << row.model;
        EXPECT_EQ(BinaryWords(b, row.currentStart, row.samples),
                  HexWords(h, row.currentStartHex, row.samples));
        // The hex form is upper-case digits only between its framing.
        EXPECT_EQ(h.find_first_not_of("0123456789ABCDEF", row.voltStartHex),
                  row.voltStartHex + 4 * row.samples);
    }
}

TEST(Waveform, SamplesDecodeToTheReadingOnTheRangeInUse)
{
    // Class 2 at about 230 V on the 300 V range: peak code offset x 300 x 3 / 32768 ~ 325 V.
    sim::Instrument instrument(Model("QEL-4201"));
    std::string block = Ask(instrument, ":RECALL:PROCESSOR:AD:VOLTAGE?", sim::Link::Tcp);
    std::vector<int> words = BinaryWords(block, 3, 600);
    int peak = 0;
    // Samples are centred on 32768, so the difference is the signed deflection. Starting from 0,
    // the maximum picks the positive peak.
    for (int w : words)
        peak = std::max(peak, w - 32768);
    // An offset of 32768 stands for three times the range, here 900 V. The expected peak of about
    // 325 V therefore lies near an offset of 11833. The 300 in the formula holds because auto
    // ranging chooses that range for this voltage.
    EXPECT_NEAR(peak * 300.0 * 3 / 32768, 230 * std::sqrt(2.0), 25);
}

// Any byte value may occur in a sample, so a reader cannot take the first CR or LF as the end of
// the block and has to go by the length. The sample 32781, for example, is 0x800D, and its low
// byte is a CR.
TEST(Waveform, BinaryBlocksCarryCrAndLfBytesInsideTheData)
{
    sim::Instrument instrument(Model("QEL-4201"));
    bool inside = false;
    // One block need not contain such a byte, so up to three are looked at and a single hit is
    // enough.
    for (int i = 0; i < 3; ++i) {
        std::string block = Ask(instrument, ":RECALL:PROCESSOR:AD:ALL?", sim::Link::Serial);
        // The closing CR LF is cut off first, since it would otherwise be found in each block and
        // the test could not fail.
        inside = inside || block.substr(0, block.size() - 2).find_first_of("\r\n") != std::string::npos;
        Ask(instrument, ":NUMERIC:VALUE?");
    }
    EXPECT_TRUE(inside);
}

TEST(Waveform, WrongElementFormsGetNoReply)
{
    sim::Instrument single(Model("QEL-4102"));
    EXPECT_EQ(Ask(single, ":RECALL:PROCESSOR:AD:VOLTAGE? 1"), "");
    sim::Instrument multi(Model("QEL-4202"));
    EXPECT_EQ(Ask(multi, ":RECALL:PROCESSOR:AD:VOLTAGE?"), "");
}

// --- display items ---

struct DisplayCase {
    const char* model;
    const char* command;
    // Repeats the number inside the command, because the test builds the read-back query from it.
    int row;
    const char* readBack; // "" when the row has no read-back
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.model << " " << c.command; }

class DisplayItems : public ::testing::TestWithParam<DisplayCase>
{
};

TEST_P(DisplayItems, ReadBackInTheDisplaysForm)
{
    const DisplayCase& c = GetParam();
    sim::Instrument instrument(Model(c.model));
    Ask(instrument, c.command);
    EXPECT_EQ(AskText(instrument, ":DISPLAY:ITEM" + std::to_string(c.row) + "?"), c.readBack) << c.command;
}

// A refused command shows as the row's default: "I" in row 2 of the basic model, "S,1" in row 4 of
// QEL-4201 and "U,1" in row 1 of QEL-4202. The element is required on the single-element QEL-4201
// and refused on the basic model. Both SIGM and SIGMA are taken for the sum and read back as SIGM.
// Rows past the end, such as 9 on the basic model, give no reply.
INSTANTIATE_TEST_SUITE_P(Classes, DisplayItems,
                         ::testing::Values(DisplayCase{"QEL-4102", ":DISPLAY:ITEM2 UPP", 2, "UPP"},
                                           DisplayCase{"QEL-4102", ":DISPLAY:ITEM8 ITHD", 8, "ITHD"},
                                           DisplayCase{"QEL-4102", ":DISPLAY:ITEM2 UPP,1", 2,
                                                       "I"}, // refused: the default stays
                                           DisplayCase{"QEL-4102", ":DISPLAY:ITEM2 MCR", 2, "I"},
                                           DisplayCase{"QEL-4102", ":DISPLAY:ITEM9 P", 9, ""},
                                           DisplayCase{"QEL-4201", ":DISPLAY:ITEM4 P,1", 4, "P,1"},
                                           DisplayCase{"QEL-4201", ":display:item4 p,1", 4, "P,1"},
                                           DisplayCase{"QEL-4201", ":DISPLAY:ITEM10 MATH,1", 10, "MATH,1"},
                                           DisplayCase{"QEL-4201", ":DISPLAY:ITEM4 P", 4, "S,1"},
                                           DisplayCase{"QEL-4201", ":DISPLAY:ITEM4 P,2", 4, "S,1"},
                                           DisplayCase{"QEL-4201", ":DISPLAY:ITEM4 EFFI,1", 4, "S,1"},
                                           DisplayCase{"QEL-4201", ":DISPLAY:ITEM4 WH,1", 4, "S,1"},
                                           DisplayCase{"QEL-4203", ":DISPLAY:ITEM3 P,SIGM", 3, "P,SIGM"},
                                           DisplayCase{"QEL-4203", ":DISPLAY:ITEM3 P,SIGMA", 3, "P,SIGM"},
                                           DisplayCase{"QEL-4203", ":DISPLAY:ITEM10 EFFI,2", 10, "EFFI,2"},
                                           DisplayCase{"QEL-4203", ":DISPLAY:ITEM11 P,1", 11, ""},
                                           DisplayCase{"QEL-4202", ":DISPLAY:ITEM1 P,2", 1, "U,1"},
                                           DisplayCase{"QEL-4202", ":DISPLAY:ITEM1 P,3", 1, "P,3"}));

TEST(DisplayItems, ATestCanRefuseOrGarbleTheReadBack)
{
    sim::Instrument instrument(Model("QEL-4201"));
    // Without a count the fault works once: the first setting of row 4 is refused and the row
    // keeps its default, while the same command sent again is taken.
    instrument.AddFault(sim::Fault::Make(sim::FaultKind::Refuse, ":DISPLAY:ITEM4"));
    Ask(instrument, ":DISPLAY:ITEM4 P,1");
    EXPECT_EQ(AskText(instrument, ":DISPLAY:ITEM4?"), "S,1");
    Ask(instrument, ":DISPLAY:ITEM4 P,1");
    EXPECT_EQ(instrument.DisplayItem(4), "P,1");

    // The count of 3 garbles three replies, and the fourth query gives the true text again. The
    // question mark belongs to the header here, so the fault hits the query and not the setting.
    sim::Fault garble = sim::Fault::Make(sim::FaultKind::ReplaceReply, ":DISPLAY:ITEM4?", 3);
    garble.text = "P,1x";
    instrument.AddFault(garble);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(AskText(instrument, ":DISPLAY:ITEM4?"), "P,1x");
    EXPECT_EQ(AskText(instrument, ":DISPLAY:ITEM4?"), "P,1");
}

// --- error queue, option, range warning ---

TEST(ErrorQueue, NoErrorFormsAndClearing)
{
    sim::Instrument basic(Model("QEL-4102"));
    // The basic family has a wording of its own, without the number and quotes the others send, so
    // a check for "no error" has to know both forms.
    EXPECT_EQ(AskText(basic, ":STATUS:ERROR?"), "No Error");
    sim::Instrument instrument(Model("QEL-4201"));
    EXPECT_EQ(AskText(instrument, ":STATUS:ERROR?"), "0,\"No error\"");
    instrument.PushError("-113,\"Undefined header\"");
    instrument.PushError("-222,\"Data out of range\"");
    // The oldest error comes out first, and reading it removes it from the queue, which leaves one
    // of the two.
    EXPECT_EQ(AskText(instrument, ":STATUS:ERROR?"), "-113,\"Undefined header\"");
    EXPECT_EQ(instrument.ErrorCount(), 1u);
    Ask(instrument, "*CLS");
    EXPECT_EQ(instrument.ErrorCount(), 0u);
    EXPECT_EQ(AskText(instrument, ":STATUS:ERROR?"), "0,\"No error\"");
}

// Fitting the option is not enough: the E edition and the basic model answer NONE even with it
// set. Otherwise the reply is DA4 for the single-element QEL-4201 and DA12 for the models with
// several elements.
TEST(Option, NamesTheAnalogOutputOfTheClass)
{
    struct Row {
        const char* model;
        bool fitted;
        const char* reply;
    } rows[] = {{"QEL-4201", true, "DA4"},  {"QEL-4201", false, "NONE"},   {"QEL-4201E", true, "NONE"},
                {"QEL-4203", true, "DA12"}, {"QEL-4202-HC", true, "DA12"}, {"QEL-4102", true, "NONE"}};
    for (const Row& row : rows) {
        sim::ModelInfo info = Model(row.model);
        info.DAOption = row.fitted;
        sim::Instrument instrument(info);
        EXPECT_EQ(AskText(instrument, "*OPT?"), row.reply) << row.model;
    }
}

TEST(RangeWarning, FlagsAsSetWithTheDigitsOfTheClass)
{
    sim::Instrument single(Model("QEL-4201"));
    EXPECT_EQ(AskText(single, ":RECALL:WARN?"), "0000");
    single.SetWarnFlags("1001");
    EXPECT_EQ(AskText(single, ":RECALL:WARN?"), "1001");
    sim::Instrument multi(Model("QEL-4202"));
    // Eight digits for this model against four for the single-element one. A reader must take the
    // length from the class.
    EXPECT_EQ(AskText(multi, ":RECALL:WARN?"), "00000000");
    multi.SetWarnFlags("00100001");
    Ask(multi, ":NUMERIC:NUMBER 1");
    // The numeric item gives the same flags as the direct query, with their leading zeros, so the
    // field has to be kept as text.
    Ask(multi, ":NUMERIC:ITEM1 WARN,1");
    EXPECT_EQ(AskText(multi, ":NUMERIC:VALUE?"), "00100001");
}

// --- settings dump and calibration record ---

TEST(Dump, LengthsPerClassAndFirmware)
{
    struct Row {
        const char* model;
        const char* firmware;
        const char* query;
        size_t length;
    } rows[] = {
        {"QEL-4102", "V1.05", ":RECALL:FRAM?", 597},      {"QEL-4201", "V1.08", ":RECALL:FRAM?", 1188},
        {"QEL-4201E", "V1.08", ":RECALL:FRAM?", 1188},    {"QEL-4203", "V1.12", ":RECALL:FRAM? 1", 933},
        {"QEL-4202", "V1.11", ":RECALL:FRAM? 1", 930},    {"QEL-4203", "V1.11", ":RECALL:FRAM? 1", 930},
        {"QEL-4202-HC", "V1.19", ":RECALL:FRAM? 1", 933}, {"QEL-4202", "V1.0", ":RECALL:FRAM? 1", 930},
        {"QEL-4203", "V1.05", ":RECALL:FRAM? 2", 633},    {"QEL-4202", "V1.12", ":RECALL:FRAM? 2", 633},
        {"QEL-4102", "V1.05", ":RECALL:FRAM? 1", 0},      {"QEL-4203", "V1.12", ":RECALL:FRAM?", 0}};
    for (const Row& row : rows) {
        sim::ModelInfo info = Model(row.model);
        info.Firmware = row.firmware;
        sim::Instrument instrument(info);
        EXPECT_EQ(AskText(instrument, row.query).size(), row.length) << row.model << " " << row.query;
    }
}

TEST(Dump, CarriesTheMeasurementModeAndCanComeFromElsewhere)
{
    sim::Instrument instrument(Model("QEL-4102"));
    Ask(instrument, ":MODE DC");
    // With three digits to an entry, position 216 is entry 72 counted from 0. It holds 1 for DC
    // and 3 for AC+DC.
    EXPECT_EQ(AskText(instrument, ":RECALL:FRAM?").substr(216, 3), "001");
    Ask(instrument, ":MODE ACDC");
    EXPECT_EQ(AskText(instrument, ":RECALL:FRAM?").substr(216, 3), "003");
    std::string asked;
    // From here on the replies come from this function, and its text is sent as it is. It is
    // handed the query in capitals although the test asks in small letters, so a source can
    // compare headers directly.
    instrument.SetDumpSource([&asked](const std::string& query) {
        asked = query;
        return std::string("042");
    });
    EXPECT_EQ(AskText(instrument, ":recall:fram?"), "042");
    EXPECT_EQ(asked, ":RECALL:FRAM?");
}

TEST(CalRecord, FieldCountsPerClassAndElement)
{
    struct Row {
        const char* model;
        const char* query;
        size_t fields;
    } rows[] = {{"QEL-4102", ":CAL:RECORD?", 54},   {"QEL-4201", ":CAL:RECORD?", 83},
                {"QEL-4203", ":CAL:RECORD? 2", 68}, {"QEL-4202", ":CAL:RECORD? 3", 68},
                {"QEL-4202", ":CAL:RECORD? 2", 0},  {"QEL-4203", ":CAL:RECORD?", 0}};
    for (const Row& row : rows) {
        sim::Instrument instrument(Model(row.model));
        std::string reply = AskText(instrument, row.query);
        // No reply means no fields, so an empty text is counted as 0 here and not handed to
        // Fields.
        EXPECT_EQ(reply.empty() ? 0 : Fields(reply).size(), row.fields) << row.model << " " << row.query;
    }
    // The record of an element starts with its prefix, the value after the second colon.
    sim::Instrument multi(Model("QEL-4203"));
    std::string record = AskText(multi, ":CAL:RECORD? 3");
    EXPECT_EQ(record.substr(0, 4), "CAL:");
    // Counts up to the first comma alone, so that colons in later fields cannot make up the
    // number.
    EXPECT_EQ(std::count(record.begin(), record.begin() + record.find(','), ':'), 2);
}

// --- number forms ---

TEST(NumberForms, EngineeringRatioAndPlain)
{
    EXPECT_TRUE(simtest::IsEngineering("-230.12E+00"));
    EXPECT_FALSE(simtest::IsEngineering("230.12E+0"));
    // Refused because four digits stand before the point; 2301.2 has to be written as 2.3012E+03.
    EXPECT_FALSE(simtest::IsEngineering("2301.2E+00"));
    EXPECT_TRUE(simtest::IsRatio("-0.9876E+00"));
    EXPECT_FALSE(simtest::IsRatio("0.987E+00"));
    EXPECT_TRUE(simtest::IsPlain("229.87"));
    EXPECT_FALSE(simtest::IsPlain("-229.87"));
    // The exponent is settled after rounding to five digits: 999.996 becomes 1000.0 and so moves
    // up to 1.0000E+03, and 9.99996 gives 10.000E+00. It goes in steps of three but not below -03,
    // so 5e-6 loses digits and reads 0.0050E-03.
    struct Row {
        double value;
        const char* engineering;
    } rows[] = {{1234.5, "1.2345E+03"},   {230.123, "230.12E+00"},  {0.005, "5.0000E-03"},
                {0.5, "500.00E-03"},      {9.99996, "10.000E+00"},  {999.996, "1.0000E+03"},
                {-2.4051, "-2.4051E+00"}, {0, "0.0000E+00"},        {1.5e15, "1.5000E+15"},
                {5e-6, "0.0050E-03"},     {-0.00001, "-0.0100E-03"}};
    for (const Row& row : rows)
        EXPECT_EQ(sim::FormatEngineering(row.value), row.engineering) << row.value;
    EXPECT_EQ(sim::FormatEngineering(std::nan("")), "NAN");
    EXPECT_EQ(sim::FormatRatio(0.98764), "0.9876E+00");
    // A negative value that rounds to zero loses its sign in this form, whereas the engineering
    // form of the same value still has digits left and keeps it.
    EXPECT_EQ(sim::FormatRatio(-0.00001), "0.0000E+00");
    // Five digits in all, so the decimals shrink as the value grows: two for 229.87 and four for
    // 4.8123.
    EXPECT_EQ(sim::FormatPlain(229.874), "229.87");
    EXPECT_EQ(sim::FormatPlain(4.81234), "4.8123");
}
