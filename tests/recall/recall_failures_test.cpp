// When the settings recall fails: a dump that never comes right changes nothing and ends
// the connection quietly, a failed second part keeps the first part's settings, a lost link
// ends the connection; and the option query with the replies an instrument may give.
#include <map>
#include <string>
#include <vector>

#include <QWidget>

#include "recall/RecallFixture.h"

namespace {

using F = TQELForm;
using Lines = std::vector<std::string>;
using sim::Fault;
using sim::FaultKind;

// Every settings control's state and every cache a recall writes, by name.
std::map<std::string, std::string> Snapshot(TQELForm& f)
{
    // State is keyed by name, so two snapshots compare entry by entry and a mismatch can be
    // reported by the control or cache slot it belongs to.
    std::map<std::string, std::string> state;
    for (QWidget* widget : f.findChildren<QWidget*>()) {
        // The object name is the map key. A widget without one could not be told apart from
        // others, so it is skipped.
        const std::string name = widget->objectName().toStdString();
        if (name.empty())
            continue;
        std::string value;
        if (auto* radio = dynamic_cast<TRadioGroup*>(widget)) {
            value = std::to_string(radio->ItemIndex());
            // The item texts go in beside the index, so a list that was refilled with the same
            // index selected still shows up as a change.
            for (int item = 0; item < radio->Items().Count(); ++item)
                value += " " + radio->Items()[item].toStdString();
        } else if (auto* checks = dynamic_cast<TCheckGroup*>(widget)) {
            for (int item = 0; item < checks->Items().Count(); ++item)
                value += (checks->Checked(item) ? " [" : " ") + checks->Items()[item].toStdString();
        } else if (auto* box = dynamic_cast<TCheckBox*>(widget)) {
            value = box->Checked() ? "checked" : "clear";
        } else if (auto* edit = dynamic_cast<TEdit*>(widget)) {
            // The text colour is part of the value because a control can change colour while its
            // text stays the same.
            value =
                edit->Text().toStdString() + " " + edit->palette().color(QPalette::Text).name().toStdString();
        } else if (auto* combo = dynamic_cast<TComboBox*>(widget)) {
            value = std::to_string(combo->ItemIndex()) + " " + combo->Text().toStdString() + " " +
                    std::to_string(combo->Items().Count());
        } else if (auto* label = dynamic_cast<TLabel*>(widget)) {
            value = label->Caption().toStdString() + " " +
                    label->palette().color(QPalette::WindowText).name().toStdString();
        } else if (auto* group = dynamic_cast<TGroupBox*>(widget)) {
            value = group->Caption().toStdString();
        } else if (auto* picture = dynamic_cast<TImage*>(widget)) {
            value = picture->FileName().toStdString();
        } else {
            // Other kinds of widget are left out entirely, so their disabled and hidden flags are
            // not compared either.
            continue;
        }
        // WA_ForceDisabled and isHidden() report what was set on the widget itself. A widget that
        // is only greyed or out of sight because of its parent gets no suffix here, which keeps
        // the snapshot independent of the parent's state.
        value += widget->testAttribute(Qt::WA_ForceDisabled) ? " disabled" : "";
        value += widget->isHidden() ? " hidden" : "";
        state[name] = value;
    }
    // Only rows 1 to 10 of columns 1 and 2 are recorded, under keys made of the grid's name and
    // "column,row". Row 0 and column 0 are not compared.
    for (TStringGrid* grid : {f.ListMeasGrid, f.ListMeasGrid1})
        for (int row = 1; row <= 10; ++row)
            for (int column = 1; column <= 2; ++column)
                state[grid->objectName().toStdString() + " " + std::to_string(column) + "," +
                      std::to_string(row)] = grid->Cells(column, row).toStdString();
    // Writes one entry per slot, such as "SentSettings1[0]", so a failure names the exact slot.
    // The auto parameter lets caches of different types and sizes share the lambda.
    auto slots = [&](const std::string& name, const auto& cache) {
        for (size_t slot = 0; slot < cache.size(); ++slot)
            state[name + "[" + std::to_string(slot) + "]"] = std::to_string(cache[slot]);
    };
    slots("SentSettings1", f.SentSettings1);
    slots("SentSettings2", f.SentSettings2);
    slots("SentSettings34", f.SentSettings34);
    slots("RangeSkipFlags", f.RangeState.RangeSkipFlags);
    slots("ListItemCodes", f.ListItemCodes);
    slots("ListItemElements", f.ListItemElements);
    slots("SentDisplayItems", f.SentDisplayItems);
    state["IntegSetSeconds"] = std::to_string(f.IntegState.IntegSetSeconds);
    state["DisplayListGroup"] = std::to_string(f.DisplayListGroup);
    return state;
}

void ExpectSame(const std::map<std::string, std::string>& before,
                const std::map<std::string, std::string>& after)
{
    // The comparison runs over the earlier snapshot only: a changed or missing name fails, but a
    // name found only in the later one goes unreported. Both failures are non-fatal, so one run
    // lists every difference.
    for (const auto& [name, value] : before) {
        auto found = after.find(name);
        if (found == after.end()) {
            ADD_FAILURE() << name << " is gone";
        } else {
            EXPECT_EQ(found->second, value) << name;
        }
    }
}

// Settings far from what a fresh instrument holds.
void Changed(sim::SettingsState& s)
{
    // Several of these values are asserted literally in the failed second part test, among them
    // crest factor 1, sync source 2, voltage range 2 and the time 5, 6, 7. Change them in both
    // places.
    s.CrestFactor = 1;
    s.MeasureMode = 0;
    s.SyncSource = 2;
    s.ThdMode = 1;
    s.VoltAuto = false;
    s.VoltRange = 2;
    s.CurrentAuto = false;
    s.RangeSkip = true;
    s.Scaling[0].VtOn = true;
    s.PtOn = true;
    s.IntegMode = 1;
    s.IntegTime = {5, 6, 7};
    // The reference matters: it writes the same ten items into each group of the state itself
    // rather than into a copy.
    for (auto& group : s.DisplayItems)
        group = {2, 3, 6, 7, 21, 22, 41, 42, 2, 3};
    s.DisplayGroup = 3;
}

class RecallFailures : public RecallSimTest
{
};

} // namespace

TEST_F(RecallFailures, FourWrongLengthsChangeNothingAndEndTheConnectionQuietly)
{
    struct Case {
        // Query is both the text the fault is tied to and the line expected in the log. For the
        // QEL-4202 and QEL-4203 it names part 1 of the dump.
        const char* Model;
        const char* Query;
        int Amount;
    };
    // The amounts cover both signs and both small and large differences, from -1188 to 3.
    const Case cases[] = {
        {"QEL-4102", ":RECALL:FRAM?", -1},     {"QEL-4201", ":RECALL:FRAM?", 1},
        {"QEL-4201E", ":RECALL:FRAM?", -1188}, {"QEL-4203", ":RECALL:FRAM? 1", 3},
        {"QEL-4202", ":RECALL:FRAM? 1", -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Model);
        Fault wrong = Fault::Make(FaultKind::DumpLength, c.Query, -1);
        wrong.amount = c.Amount;

        // A connected window recalls again from an instrument that has changed and whose dump never
        // comes right: nothing changes.
        Connect(c.Model);
        // A failed ASSERT leaves the whole test, so the remaining models are not run after it.
        ASSERT_TRUE(Completed());
        // With the timer stopped, no poll can add lines to the log or alter the form between the
        // snapshots. It also gives the later check its meaning: a timer found running would have
        // been started by the recall.
        form->WarnRangeTimer->SetEnabled(false);
        // The snapshot has to come before the recall, while the form still shows the settings from
        // the completed connection.
        const auto before = Snapshot(*form);
        sim::SettingsState changed = Instrument().Memory();
        Changed(changed);
        Instrument().SetMemory(changed);
        Instrument().AddFault(wrong);
        Instrument().ClearLog();
        EXPECT_EQ(form->RecallInstrumentSettings(), 0);
        // The first send plus three resends make four equal lines, which agrees with a RetryCount
        // of 3. Comparing the whole log also proves that nothing else was sent.
        EXPECT_EQ(Log(), Lines(4, c.Query));
        EXPECT_EQ(form->ExchangeState.RetryCount, 3);
        EXPECT_FALSE(form->WarnRangeTimer->Enabled());
        ExpectSame(before, Snapshot(*form));

        // Through the connection the attempt ends there, without a message.
        Connect(c.Model, {}, {}, false);
        Instrument().AddFault(wrong);
        session->Connect(*form);
        EXPECT_FALSE(Completed());
        // OffLine stays 0 because the instrument still answers, only with the wrong length. A
        // closed link sets it to 1, as the lost link test expects.
        EXPECT_EQ(form->OffLine, 0);
        EXPECT_TRUE(MessageBoxes::Texts().empty());
        const Lines log = Log();
        // Connecting sends other queries first, so the comparison starts at the first dump query
        // and runs to the end of the log. Without any dump query the range would be empty and the
        // check would fail.
        auto first = std::find(log.begin(), log.end(), c.Query);
        EXPECT_EQ(Lines(first, log.end()), Lines(4, c.Query)) << "nothing after the dump queries";
        EXPECT_FALSE(form->MeasItemStartBtn->isEnabled());
    }
}

TEST_F(RecallFailures, AFailedSecondPartKeepsTheFirstPartAppliedAndTheOldRows)
{
    Connect("QEL-4203");
    ASSERT_TRUE(Completed());
    TQELForm& f = *form;
    f.WarnRangeTimer->SetEnabled(false);
    const auto before = Snapshot(f);
    sim::SettingsState changed = Instrument().Memory();
    Changed(changed);
    Instrument().SetMemory(changed);
    // The fault is tied to the part 2 query alone, so part 1 arrives intact and is applied.
    Fault wrong = Fault::Make(FaultKind::DumpLength, ":RECALL:FRAM? 2", -1);
    wrong.amount = -1;
    Instrument().AddFault(wrong);
    Instrument().ClearLog();

    EXPECT_EQ(f.RecallInstrumentSettings(), 0);
    const Lines log = Log();
    // Resends repeat only the part that failed: part 1 is asked once, part 2 four times.
    EXPECT_EQ(std::count(log.begin(), log.end(), ":RECALL:FRAM? 1"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), ":RECALL:FRAM? 2"), 4);
    EXPECT_EQ(f.ExchangeState.RetryCount, 3);
    // The first part's settings are shown ...
    EXPECT_EQ(f.CFSetup1->ItemIndex(), 1);
    EXPECT_EQ(f.MeasCFStatusLab2->Caption(), "CF6");
    EXPECT_EQ(f.SyncSourceSetup1->ItemIndex(), 2);
    EXPECT_EQ(f.SentSettings34[Settings34::SentThdMode], 1);
    EXPECT_EQ(f.SentSettings34[Settings34::SentVoltRange], 2);
    EXPECT_TRUE(f.VAExtConfigCheckBox->Checked());
    // The recalled time 5, 6, 7 is held as seconds: 18000 + 360 + 7 = 18367.
    EXPECT_EQ(f.IntegState.IntegSetSeconds, 5 * 3600 + 6 * 60 + 7);
    // ... the rows and the display list tables are not, and no range poll starts.
    const auto after = Snapshot(f);
    // rfind with position 0 is a prefix test, so "ListItem" covers the slots of both ListItemCodes
    // and ListItemElements. Other names are not compared, since part 1 may rightly have changed
    // them.
    for (const auto& [name, value] : before)
        if (name.rfind("ListMeasGrid1", 0) == 0 || name.rfind("ListItem", 0) == 0 ||
            name.rfind("SentDisplayItems", 0) == 0 || name == "DisplayListGroup") {
            EXPECT_EQ(after.at(name), value) << name;
        }
    EXPECT_FALSE(f.WarnRangeTimer->Enabled());

    // Through the connection the attempt fails as a whole, without a message.
    Connect("QEL-4203", {}, {}, false);
    // From this second Connect on, the test goes through form again and no longer uses f, which
    // was bound before it.
    Instrument().AddFault(wrong);
    session->Connect(*form);
    EXPECT_FALSE(Completed());
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_FALSE(form->WarnRangeTimer->Enabled());
}

TEST_F(RecallFailures, ALostLinkInADumpOrTheCalibrationRecordEndsTheConnection)
{
    struct Case {
        const char* Model;
        const char* Query;
    };
    // The cases break the link in an undivided dump, in either part of a divided one, and in the
    // calibration record.
    const Case cases[] = {
        {"QEL-4102", ":RECALL:FRAM?"},   {"QEL-4201", ":RECALL:FRAM?"}, {"QEL-4203", ":RECALL:FRAM? 1"},
        {"QEL-4202", ":RECALL:FRAM? 2"}, {"QEL-4201", ":CAL:RECORD?"},  {"QEL-4203", ":CAL:RECORD? 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Model) + " " + c.Query);
        Connect(c.Model, {}, {}, false);
        Instrument().AddFault(Fault::Make(FaultKind::CloseConnection, c.Query));
        session->Connect(*form);
        EXPECT_FALSE(Completed());
        EXPECT_EQ(form->OffLine, 1);
        // Exactly one message is expected, in contrast to a dump of the wrong length, which ends
        // the attempt silently.
        EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{"''Tessivar'' Connection Off-Line !"}));
        const Lines log = Log();
        // The failing query being the last line also shows that a closed link is not retried,
        // unlike a wrong length.
        EXPECT_EQ(log.back(), c.Query) << "nothing after the lost exchange";
        // The next case compares the full list of messages, so this one must not be left in it.
        MessageBoxes::Clear();
    }
}

// The option query after the recall: the reply's tail names the option or not; the choosers go back
// to the recalled channels; a connection that completes leaves no resend count for the range poll.
TEST_F(RecallFailures, OptionRepliesPerClass)
{
    // Asked counts the sends. An empty reply causes a resend up to four sends in all: "", "",
    // "DA4" gives 3 sends and a RetryCount of 2. A count of 3 alone does not mean failure, since a
    // fourth send may still be answered.
    struct Case {
        const char* Model;
        Lines Replies;
        bool Fitted;
        bool Restored; // the choosers go back to the recalled channels
        int Asked;
        int RetryCount; // of the query called by itself
    };
    // The tail must match exactly and depends on the model: the QEL-4201 needs DA4, the QEL-4202
    // and QEL-4203 need DA12. So "DA4 " with a trailing space does not count, nor does the other
    // model's option. A reply shorter than the tail, such as "A", is still an answer, so the
    // choosers are restored.
    const Case cases[] = {
        {"QEL-4201", {"A1,B2,DA4"}, true, true, 1, 0},
        {"QEL-4201", {"DA4 "}, false, true, 1, 0},
        {"QEL-4201", {"DA12"}, false, true, 1, 0},
        {"QEL-4201", {"", "", "DA4"}, true, true, 3, 2},
        {"QEL-4201", {"", "", "", "DA4"}, true, true, 4, 3},
        {"QEL-4201", {""}, false, false, 4, 3},
        {"QEL-4203", {"DA12"}, true, true, 1, 0},
        {"QEL-4203", {"A1,DA4"}, false, true, 1, 0},
        {"QEL-4203", {"", "", "DA12"}, true, true, 3, 2},
        {"QEL-4203", {"A"}, false, true, 1, 0},
        {"QEL-4202", {"X,DA12"}, true, true, 1, 0},
        {"QEL-4202", {""}, false, false, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Model) + " \"" + c.Replies.back() + "\" after " +
                     std::to_string(c.Replies.size() - 1));
        // Twelve different channel items are loaded, so a chooser restored from the wrong slot
        // would show a different index.
        Connect(
            c.Model,
            [](sim::SettingsState& s) { s.DAChannelItem = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}; }, {},
            false);
        TQELForm& f = *form;
        auto groupEnabled = [&f] { return !f.DAGroupBox->testAttribute(Qt::WA_ForceDisabled); };
        // Must be read before the session connects, because it is the expected value when no reply
        // comes.
        const bool groupBefore = groupEnabled();
        Instrument().QueueOptionReplies(c.Replies);
        session->Connect(f);
        // The connection completes in every case, even when the option query is never answered.
        ASSERT_TRUE(Completed());
        EXPECT_EQ(f.DAOptionFitted, c.Fitted ? 1 : 0);
        // No reply at all leaves the group as it was.
        EXPECT_EQ(groupEnabled(), c.Restored ? c.Fitted : groupBefore);
        Lines log = Log();
        EXPECT_EQ(std::count(log.begin(), log.end(), "*OPT?"), c.Asked);
        EXPECT_EQ(f.ExchangeState.RetryCount, 0) << "the connection completed";
        // The next range tick finds no resends to take for a lost link.
        f.WarnRangeTimerTimer();
        EXPECT_EQ(f.OffLine, 0);
        EXPECT_TRUE(MessageBoxes::Texts().empty());

        // The query by itself, with the choosers moved off the recalled channels.
        f.WarnRangeTimer->SetEnabled(false);
        const bool multi = f.ModelClass >= 3;
        TComboBox* chooser = multi ? f.DACH_1[4] : f.DACH[4];
        // Index 0 differs from the recalled index 7, so the check below can tell a restored
        // chooser from an untouched one.
        chooser->SetItemIndex(0);
        // The replies are queued afresh for this second query, and the cleared log makes the count
        // cover it alone.
        Instrument().QueueOptionReplies(c.Replies);
        Instrument().ClearLog();
        if (multi)
            f.QueryDA12Option();
        else
            f.QueryDA4Option();
        EXPECT_EQ(chooser->ItemIndex(), c.Restored ? 7 : 0);
        EXPECT_EQ(f.DAOptionFitted, c.Fitted ? 1 : 0);
        // Called by itself, the query leaves its resend count standing, whereas the completed
        // connection above ended with 0.
        EXPECT_EQ(f.ExchangeState.RetryCount, c.RetryCount);
        log = Log();
        EXPECT_EQ(std::count(log.begin(), log.end(), "*OPT?"), c.Asked);
    }
}

TEST_F(RecallFailures, ClassOneAndTheEEditionAreNotAskedForTheOption)
{
    // For these two models the connection has to complete without the query ever being sent, and
    // the option stays marked as not fitted.
    for (const char* model : {"QEL-4102", "QEL-4201E"}) {
        SCOPED_TRACE(model);
        Connect(model);
        ASSERT_TRUE(Completed());
        const Lines log = Log();
        EXPECT_EQ(std::count(log.begin(), log.end(), "*OPT?"), 0);
        EXPECT_EQ(form->DAOptionFitted, 0);
    }
}
