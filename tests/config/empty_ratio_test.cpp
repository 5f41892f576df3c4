// An emptied PT or CT ratio is neither written to a configuration file as "(null)" nor loaded
// from one as an empty edit: the edit takes back the ratio the instrument holds.
#include <string>

#include "config/ConfigFixture.h"
#include "config/SysConfigNames.h"
#include "settings/SettingsCache.h"

namespace {

class EmptyRatio : public ConfigSimTest
{
protected:
    // The value under the column's heading in the settings block of a class 1 file.
    static std::string Column(const std::string& file, const std::string& heading)
    {
        const size_t block = file.find("**********SystemConfiguration**********");
        const size_t headings = file.find('\n', block) + 1;
        const size_t values = file.find('\n', headings) + 1;
        const std::string head = file.substr(headings, values - headings);
        const std::string row = file.substr(values, file.find('\n', values) - values);
        const size_t at = head.find(" " + heading + " ");
        if (at == std::string::npos)
            return "?";
        // Each value stands right-aligned under its heading.
        const size_t end = at + 1 + heading.size();
        size_t start = row.find_last_of(' ', end - 1);
        return row.substr(start + 1, end - start - 1);
    }
};

} // namespace

TEST_F(EmptyRatio, AnEmptiedRatioIsSavedAsTheRatioTheInstrumentHolds)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    TQELForm& f = *form;
    ASSERT_EQ(f.SentSettings1[Settings1::PtCtRatio(PtCtEntry::CT)], 1000);
    f.CTEdit->SetTextNoChange(QString());
    Save(Path("empty.txt"));
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    const std::string file = ReadFile(CompleteSysConfigName(Path("empty.txt")));
    EXPECT_EQ(Column(file, "CTRatio"), "1.000") << file;
    EXPECT_EQ(f.CTEdit->Text(), "1.000");
}

TEST_F(EmptyRatio, ARatioAFileLeavesEmptyShowsTheRatioTheInstrumentHolds)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    TQELForm& f = *form;
    Save(Path("held.txt"));
    const QString path = CompleteSysConfigName(Path("held.txt"));
    std::string file = ReadFile(path);
    ASSERT_EQ(Column(file, "PTRatio"), "1.000") << file;
    // A file written by an older version, with no PT ratio.
    const size_t block = file.find("**********SystemConfiguration**********");
    const size_t values = file.find('\n', file.find('\n', block) + 1) + 1;
    const size_t ratio = file.find(" 1.000", values);
    ASSERT_NE(ratio, std::string::npos);
    file.replace(ratio, 6, "(null)");
    WriteFile(path, file);
    ASSERT_EQ(Column(file, "PTRatio"), "(null)");

    Instrument().ClearLog();
    Load(path);
    EndLoadSettle();
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_EQ(f.PTEdit->Text(), "1.000");
    for (const std::string& line : Log())
        EXPECT_EQ(line.rfind(":SCALING:PT:RATIO ", 0), std::string::npos) << line;
}
