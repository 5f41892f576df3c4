// The simulated instrument's one settings memory: a test presets it whole, the commands
// change it, every dump is written from it; the option replies a test chooses; a fault on
// the second dump part alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimTestIo.h"
#include "core/Instrument.h"
#include "core/Models.h"
#include "dump/FramDump.h"

namespace {

using simtest::Ask;
using simtest::AskText;

// Looks a model up by name, so a test can still change the description, as the option test does,
// before it builds an instrument from it.
sim::ModelInfo Model(const std::string& name) { return sim::ModelInfoFor(name); }

} // namespace

// Writes one unusual state into three models and reads it back by three ways: the dump text, the
// single queries and the direct accessors.
TEST(Memory, APresetStateIsWhatTheDumpsAndTheQueriesShow)
{
    for (const char* name : {"QEL-4102", "QEL-4201", "QEL-4203"}) {
        SCOPED_TRACE(name);
        sim::Instrument instrument(Model(name));
        // This is a copy. The edits below reach the instrument only when SetMemory puts the whole
        // state back.
        sim::SettingsState state = instrument.Memory();
        state.CrestFactor = sim::CF6;
        state.VoltAuto = false;
        state.VoltRange = 2;
        state.CurrentAuto = false;
        state.CurrentRange = 1;
        state.RangeSkip = true;
        // The second flag is one of the two cleared ones, and the KeptRanges check below looks at
        // exactly that element.
        state.VoltKept = {true, false, true, false, true, true, true};
        state.SyncSource = 1;
        state.IntegTime = {12, 34, 56};
        instrument.SetMemory(state);

        const sim::ModelInfo model = instrument.Model();
        // From class 3 up the dump comes in two parts and the query must name one. Below that a
        // query without a number gives the whole dump, which is compared with part 1.
        const bool multi = model.ModelClass >= 3;
        EXPECT_EQ(AskText(instrument, multi ? ":RECALL:FRAM? 1" : ":RECALL:FRAM?"),
                  sim::DumpText(state, model, 1));
        if (multi) {
            EXPECT_EQ(AskText(instrument, ":RECALL:FRAM? 2"), sim::DumpText(state, model, 2));
        }
        EXPECT_EQ(AskText(instrument, ":CFACTOR?"), "6");
        EXPECT_EQ(AskText(instrument, ":VOLTAGE:AUTO?"), "0");
        EXPECT_EQ(AskText(instrument, ":RCONFIG?"), "1");
        EXPECT_EQ(AskText(instrument, ":SYNCHRONIZE?"), "CURR");
        EXPECT_EQ(instrument.ManualRange(sim::RangeKind::Volt), 2);
        EXPECT_EQ(instrument.KeptRanges(sim::RangeKind::Volt)[1], false);
        EXPECT_EQ(instrument.Memory().IntegTime.Minutes, 34);
    }
}

// Sends commands, then checks the result twice: as fields of the memory and as digits in the dump
// written from it.
TEST(Memory, TheCommandsChangeTheMemoryTheDumpIsWrittenFrom)
{
    sim::Instrument instrument(Model("QEL-4201"));
    for (const char* command : {":CFACTOR 6", ":VOLTAGE:RANGE 30.0V", ":CURRENT:RANGE EXTERNAL1,5.00V",
                                ":RCONFIG 1", ":SYNCHRONIZE CURR", ":FILTER:LINE 1", ":SCALING:STATE1 1",
                                ":INPUT:SCALING:VT:ELEMENT1 2.500", ":INTEGRATE:MODE STAN"})
        Ask(instrument, command);
    // Taken after the last command, because this copy doesn't follow later changes.
    const sim::SettingsState memory = instrument.Memory();
    EXPECT_EQ(memory.CrestFactor, sim::CF6);
    EXPECT_FALSE(memory.VoltAuto);
    EXPECT_EQ(memory.VoltRange, 2);
    EXPECT_EQ(memory.CurrentInput, 1);
    EXPECT_EQ(memory.Ext1Range, 2) << "5 V is the top Ext1 range under CF6";
    EXPECT_TRUE(memory.RangeSkip);
    EXPECT_EQ(memory.SyncSource, 1);
    EXPECT_TRUE(memory.LineFilter);
    EXPECT_TRUE(memory.Scaling[0].VtOn);
    // The ratio is held in thousandths, so 2.500 becomes 2500.
    EXPECT_EQ(memory.Scaling[0].VtRatio, 2500);
    EXPECT_EQ(memory.IntegMode, 1);
    // The dump carries them: crest factor (byte 43), voltage range (53), Ext1 range (55), input (108).
    const std::string dump = AskText(instrument, ":RECALL:FRAM?");
    EXPECT_EQ(dump, sim::DumpText(memory, instrument.Model(), 1));
    // A dump byte is printed as three digits with nothing between, so byte 43 starts at character
    // 129.
    EXPECT_EQ(dump.substr(3 * 43, 3), "002");
    // The range number in the dump is one higher than the index in memory: 30 V is index 2 and is
    // written as 003. The current input below follows the same rule, 1 becoming 002.
    EXPECT_EQ(dump.substr(3 * 53, 3), "003");
    EXPECT_EQ(dump.substr(3 * 55, 3), "003");
    EXPECT_EQ(dump.substr(3 * 108, 3), "002");
}

TEST(Memory, OptionRepliesATestChoosesComeInTurnAndTheLastStays)
{
    sim::ModelInfo info = Model("QEL-4201");
    info.DAOption = true;
    sim::Instrument instrument(info);
    EXPECT_EQ(AskText(instrument, "*OPT?"), "DA4");
    // Replies are handed out one per query and passed on unchanged, so the trailing blank in the
    // last one must survive.
    instrument.QueueOptionReplies({"", "A1,B2,DA4", "DA4 "});
    // An empty reply is the terminator alone.
    EXPECT_EQ(Ask(instrument, "*OPT?"), "\r\n");
    EXPECT_EQ(AskText(instrument, "*OPT?"), "A1,B2,DA4");
    EXPECT_EQ(AskText(instrument, "*OPT?"), "DA4 ");
    EXPECT_EQ(AskText(instrument, "*OPT?"), "DA4 ");
    // The description is the same as before. What changes the answer is SetModel itself, which
    // drops the queue, so the reply comes from DAOption again.
    instrument.SetModel(info);
    EXPECT_EQ(AskText(instrument, "*OPT?"), "DA4") << "a new model starts without chosen replies";
}

TEST(Memory, AFaultOnTheSecondDumpPartLeavesTheFirstAlone)
{
    sim::Instrument instrument(Model("QEL-4203"));
    // The fault names the query with its part number, so part 1 doesn't match it. The last
    // argument lets it act twice, once in each round below.
    sim::Fault shorter = sim::Fault::Make(sim::FaultKind::DumpLength, ":RECALL:FRAM? 2", 2);
    // Three characters are one dump byte, so 633 becomes 630.
    shorter.amount = -3;
    instrument.AddFault(shorter);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(AskText(instrument, ":RECALL:FRAM? 1").size(), 933u);
        EXPECT_EQ(AskText(instrument, ":RECALL:FRAM? 2").size(), 630u);
    }
    // Both uses are spent, so the full length is back.
    EXPECT_EQ(AskText(instrument, ":RECALL:FRAM? 2").size(), 633u);
    instrument.AddFault(sim::Fault::Make(sim::FaultKind::NoReply, ":RECALL:FRAM? 2"));
    EXPECT_EQ(AskText(instrument, ":RECALL:FRAM? 1").size(), 933u);
    EXPECT_EQ(Ask(instrument, ":RECALL:FRAM? 2"), "");
}
