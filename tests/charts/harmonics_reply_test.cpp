// Harmonics replies: accepted, rejected or ignored, and what an accepted reply stores.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charts/HarmonicsReply.h"

namespace {

// Checks how a harmonics reply is judged and cut into per-element texts. Replies are built here
// from markers and values, then handed either to CheckHarmonicsReply, for the verdict alone, or to
// StoreHarmonicsReply, which also writes into the store behind a view. The model class sets the
// number of orders and the form of the markers, and the zero-based element selects both the marker
// number and the store row. Each test builds its own store, so nothing carries over between them.
std::string Reply(int orders, const std::string& vs, const std::string& ve, const std::string& as,
                  const std::string& ae, const std::vector<std::string>& volt = {},
                  const std::vector<std::string>& current = {})
{
    // Markers are joined to the neighbouring value without a comma. With 13 orders the defaults
    // give "V_S1.00,2.00" and so on to "13.00V_E,A_S100.0", ending in "112.0A_E", which makes 26
    // fields.
    std::string text = vs;
    for (int k = 0; k < orders; ++k) {
        // A given text is used even if it is blank; the default fills in just for orders past the
        // end of the list.
        text += k < static_cast<int>(volt.size()) ? volt[k] : std::to_string(k + 1) + ".00";
        if (k + 1 < orders)
            text += ",";
    }
    text += ve + "," + as;
    for (int k = 0; k < orders; ++k) {
        text += k < static_cast<int>(current.size()) ? current[k] : std::to_string(100 + k) + ".0";
        if (k + 1 < orders)
            text += ",";
    }
    return text + ae;
}

std::string Class1Reply() { return Reply(13, "V_S", "V_E", "A_S", "A_E"); }

// Owns the texts that the view points into, so it has to outlive each view taken from it. Rows
// need at least 51 places, because index 50 is read below.
struct Harm {
    std::string Volt[3][kHarmStoreOrders];
    std::string Current[3][kHarmStoreOrders];

    HarmonicsStoreView View()
    {
        HarmonicsStoreView view;
        for (int e = 0; e < 3; ++e) {
            view.VoltText[e] = Volt[e];
            view.CurrentText[e] = Current[e];
        }
        return view;
    }
};

} // namespace

TEST(HarmonicsReply, Class1ReplyIsCutIntoTheStore)
{
    Harm store;
    EXPECT_EQ(StoreHarmonicsReply(Class1Reply(), 1, 0, store.View()), HarmonicsCheck::Accepted);
    EXPECT_EQ(store.Volt[0][0], "1.00") << "the first text follows the start marker";
    EXPECT_EQ(store.Volt[0][12], "13.00") << "the 13th text stands before the end marker";
    EXPECT_EQ(store.Current[0][0], "100.0");
    EXPECT_EQ(store.Current[0][12], "112.0");
    // Thirteen orders fill indexes 0 to 12; the next place keeps its initial text.
    EXPECT_EQ(store.Volt[0][13], "");
}

TEST(HarmonicsReply, AcceptRejectTable)
{
    struct Case {
        const char* Name;
        std::string Reply;
        int ModelClass;
        int Element;
        HarmonicsCheck Expected;
    };
    std::string extra = Class1Reply();
    // Position 5 lies inside the first value, so "V_S1.00" becomes "V_S1.,900": one comma more,
    // with the markers untouched.
    extra.insert(5, ",9");
    std::string shortReply = Class1Reply();
    // Removes ",2.00", the five characters from the first comma on, which leaves 12 voltage values
    // between intact markers.
    shortReply.erase(shortReply.find(','), 5);
    // Classes 1 and 2 use plain markers with 13 and 51 orders; classes 3 and 4 number the markers
    // by element, so index 1 needs "V2_S". In "voltage end elsewhere" the marker text is present,
    // but in the first field rather than after the 13th value, which is not enough. Class 4 has no
    // element 2, so even a well-formed reply for it is ignored, not rejected.
    const Case cases[] = {
        {"class 1", Class1Reply(), 1, 0, HarmonicsCheck::Accepted},
        {"class 1 reply on class 2", Class1Reply(), 2, 0, HarmonicsCheck::Rejected},
        {"class 2", Reply(51, "V_S", "V_E", "A_S", "A_E"), 2, 0, HarmonicsCheck::Accepted},
        {"lower case", Reply(13, "v_s", "V_E", "A_S", "A_E"), 1, 0, HarmonicsCheck::Rejected},
        {"current start missing", Reply(13, "V_S", "V_E", "", "A_E"), 1, 0, HarmonicsCheck::Rejected},
        {"end marker missing", Reply(13, "V_S", "V_E", "A_S", ""), 1, 0, HarmonicsCheck::Rejected},
        {"voltage end elsewhere", Reply(13, "V_S", "", "A_S", "A_E", {"V_E1"}), 1, 0,
         HarmonicsCheck::Rejected},
        {"one field more", extra, 1, 0, HarmonicsCheck::Rejected},
        {"one field less", shortReply, 1, 0, HarmonicsCheck::Rejected},
        {"empty", "", 1, 0, HarmonicsCheck::Rejected},
        {"class 3 element 2 with element 1 markers", Reply(51, "V1_S", "V1_E", "A1_S", "A1_E"), 3, 1,
         HarmonicsCheck::Rejected},
        {"class 3 element 2", Reply(51, "V2_S", "V2_E", "A2_S", "A2_E"), 3, 1, HarmonicsCheck::Accepted},
        {"class 4 element 3", Reply(51, "V3_S", "V3_E", "A3_S", "A3_E"), 4, 2, HarmonicsCheck::Accepted},
        {"class 4 element 2", Reply(51, "V2_S", "V2_E", "A2_S", "A2_E"), 4, 1, HarmonicsCheck::Ignored},
        {"class 3 short markers", Reply(51, "V_S", "V_E", "A_S", "A_E"), 3, 0, HarmonicsCheck::Rejected},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckHarmonicsReply(c.Reply, c.ModelClass, c.Element), c.Expected) << c.Name;
}

TEST(HarmonicsReply, TextsAreStoredUnchanged)
{
    Harm store;
    // Neither trimming nor number checks happen at this stage. The texts turn into numbers later,
    // where HarmonicTextValue takes "ERROR" and a text with a leading blank as 0.
    std::vector<std::string> volt{"ERROR", " 1.5 ", ""};
    std::string reply = Reply(51, "V2_S", "V2_E", "A2_S", "A2_E", volt);
    EXPECT_EQ(StoreHarmonicsReply(reply, 3, 1, store.View()), HarmonicsCheck::Accepted);
    EXPECT_EQ(store.Volt[1][0], "ERROR");
    EXPECT_EQ(store.Volt[1][1], " 1.5 ");
    EXPECT_EQ(store.Volt[1][2], "");
    EXPECT_EQ(store.Volt[1][50], "51.00") << "the 51st value goes to index 50";
    EXPECT_EQ(store.Current[1][50], "150.0");
    EXPECT_EQ(store.Volt[0][0], "") << "other elements keep their texts";
}

TEST(HarmonicsReply, RejectedAndIgnoredRepliesLeaveTheStore)
{
    Harm store;
    // The verdict has to fall before the first write: a reply stored while being checked would
    // already have replaced "old" with "1.00".
    store.Volt[0][0] = "old";
    store.Volt[1][0] = "old";
    EXPECT_EQ(StoreHarmonicsReply(Reply(13, "V_S", "V_E", "A_S", "A_E"), 2, 0, store.View()),
              HarmonicsCheck::Rejected);
    EXPECT_EQ(StoreHarmonicsReply(Reply(51, "V2_S", "V2_E", "A2_S", "A2_E"), 4, 1, store.View()),
              HarmonicsCheck::Ignored);
    EXPECT_EQ(store.Volt[0][0], "old");
    EXPECT_EQ(store.Volt[1][0], "old");

    // A row shorter than the reply is never written past its end.
    std::string small[3][5];
    HarmonicsStoreView view;
    for (int e = 0; e < 3; ++e)
        view.VoltText[e] = view.CurrentText[e] = std::span<std::string>();
    view.VoltText[0] = small[0];
    EXPECT_EQ(StoreHarmonicsReply(Reply(51, "V_S", "V_E", "A_S", "A_E"), 2, 0, view),
              HarmonicsCheck::Accepted);
    EXPECT_EQ(small[0][4], "5.00");
}
