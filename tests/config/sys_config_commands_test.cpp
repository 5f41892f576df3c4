// The Save and Load buttons: the dialogs, the completed name and the one question about it,
// a folder that cannot be written, the typed values checked first; the names Load takes and
// the files it refuses with the pages, caches and list left as they were and nothing sent.
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "config/ConfigFixture.h"
#include "config/SysConfigFile.h"
#include "platform/Dialogs.h"

namespace {

const QString kOverwrite = QStringLiteral("Overwrite the exists file !");

class SysConfigCommands : public ConfigSimTest
{
protected:
    // Everything a file carries, as the page and caches hold it now, and the caches themselves.
    std::string PageState()
    {
        SysConfigContent content = form->SysConfigSnapshot();
        std::string state = WriteSysConfigText(content, form->SysConfigContextOfModel());
        for (int value : form->SentSettings1)
            state += std::to_string(value) + ",";
        for (int value : form->SentSettings2)
            state += std::to_string(value) + ",";
        for (int value : form->SentSettings34)
            state += std::to_string(value) + ",";
        for (int value : form->RangeState.RangeSkipFlags)
            state += std::to_string(value) + ",";
        for (int value : form->ListItemCodes)
            state += std::to_string(value) + ",";
        state += std::to_string(form->ListItemCount) + "," +
                 std::to_string(form->RangeState.ConfigVoltRange) + "," +
                 std::to_string(form->RangeState.ConfigCurrentRange) + "," +
                 std::to_string(form->RangeState.PreLoadVoltRange) + "," +
                 std::to_string(form->RangeState.PreLoadCurrentRange);
        return state;
    }
    // A file the connected instrument takes, saved from the page as it stands.
    QString SavedFile(const QString& name)
    {
        Save(Path(name));
        EXPECT_TRUE(MessageBoxes::Texts().empty()) << MessageBoxes::Texts()[0].toStdString();
        MessageBoxes::Clear();
        Instrument().ClearLog();
        return Path(name);
    }
};

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST_F(SysConfigCommands, SaveCompletesTheNameFirstAndAsksOnceAboutTheFileItWrites)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    WriteFile(Path("abc.txt"), "keep me");
    WriteFile(Path("abc_SysConfig.txt"), "old");

    // The chosen abc.txt is left alone; the question is about the file that is written.
    MessageBoxes::QueueAnswer(IDOK);
    Save(Path("abc.txt"));
    ASSERT_EQ(MessageBoxes::Shown().size(), 1u);
    EXPECT_EQ(MessageBoxes::Shown()[0].Text, kOverwrite);
    EXPECT_EQ(MessageBoxes::Shown()[0].Flags, MB_OKCANCEL);
    EXPECT_EQ(MessageBoxes::Shown()[0].Caption, form->MsgCaption);
    EXPECT_EQ(ReadFile(Path("abc.txt")), "keep me");
    EXPECT_EQ(ReadFile(Path("abc_SysConfig.txt")).rfind("Date:2025/11/26\r\n", 0), 0u);
    EXPECT_EQ(form->TempSysConfigGroupBox1->Caption(), "abc_SysConfig.txt");
    EXPECT_TRUE(form->SysConfigPanel1->hasFocus());

    // The dialog as Save sets it up; the next one proposes the last name without its folder.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].Kind, TDialogKind::Save);
    EXPECT_EQ(dialogs[0].Title, "Save System Configuration Data");
    EXPECT_EQ(dialogs[0].InitialDir, folder.path());
    EXPECT_EQ(dialogs[0].Filter, "Text(*.txt)|*.txt");
    EXPECT_EQ(dialogs[0].DefaultExt, "txt");

    // Cancel keeps the file as it is and the caption; a new name is written without a question.
    MessageBoxes::Clear();
    MessageBoxes::QueueAnswer(IDCANCEL);
    WriteFile(Path("abc_SysConfig.txt"), "old");
    Save(Path("abc_SysConfig.txt"));
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{kOverwrite});
    EXPECT_EQ(ReadFile(Path("abc_SysConfig.txt")), "old");
    EXPECT_EQ(dialogs[1].FileName, "abc.txt");
    EXPECT_TRUE(form->SysConfigPanel1->hasFocus());
    MessageBoxes::Clear();
    Save(Path("fresh.dat"));
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_TRUE(QFileInfo::exists(Path("fresh.dat_SysConfig.txt")));
    EXPECT_FALSE(QFileInfo::exists(Path("fresh.dat")));
    EXPECT_EQ(form->TempSysConfigGroupBox1->Caption(), "fresh.dat_SysConfig.txt");
    // Nothing but the written files is in the folder: no temporary file stays.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              (QStringList{"abc.txt", "abc_SysConfig.txt", "fresh.dat_SysConfig.txt"}));

    // A cancelled dialog writes nothing and gives the focus back.
    const int written = static_cast<int>(QDir(folder.path()).entryList(QDir::Files).size());
    Answer(std::nullopt);
    form->QELPage->setFocus();
    SaveButton()->Click();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), written);
    EXPECT_TRUE(form->SysConfigPanel1->hasFocus());
}

TEST_F(SysConfigCommands, AFolderThatCannotBeWrittenKeepsTheOldFileAndTheCaption)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    QDir(folder.path()).mkdir("locked");
    const QString locked = folder.filePath("locked");
    WriteFile(locked + "/set_SysConfig.txt", "old");
    ::chmod(locked.toLocal8Bit().constData(), 0555);
    const QString caption = form->TempSysConfigGroupBox->Caption();
    MessageBoxes::QueueAnswer(IDOK);
    // As root, write as an ordinary user would.
    const bool root = ::geteuid() == 0;
    if (root)
        ::setfsuid(65534);
    Save(locked + "/set.txt");
    if (root)
        ::setfsuid(0);
    ::chmod(locked.toLocal8Bit().constData(), 0755);
    EXPECT_EQ(MessageBoxes::Texts(),
              (std::vector<QString>{kOverwrite, QStringLiteral("File write Error !")}));
    EXPECT_EQ(MessageBoxes::Shown()[1].Flags, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(ReadFile(locked + "/set_SysConfig.txt"), "old");
    EXPECT_EQ(form->TempSysConfigGroupBox->Caption(), caption);
    EXPECT_EQ(QDir(locked).entryList(QDir::Files), QStringList{"set_SysConfig.txt"});
}

TEST_F(SysConfigCommands, SaveChecksTheTypedValuesFirst)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    form->RatioCTEdit->SetTextNoChange("0");
    Save(Path("checked.txt"));
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(MessageBoxes::Texts().size(), 1u);
    EXPECT_EQ(form->InputInvalid, 0);
    EXPECT_FALSE(QFileInfo::exists(Path("checked_SysConfig.txt")));

    // A value refused earlier and not mended: nothing happens at all.
    MessageBoxes::Clear();
    form->RatioCTEdit->SetTextNoChange("1.000");
    form->InputInvalid = 1;
    Save(Path("checked.txt"));
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_EQ(form->InputInvalid, 1);
}

TEST_F(SysConfigCommands, TheEEditionChecksOnlyTheHarmonicOrder)
{
    ASSERT_TRUE(Connect("QEL-4201E"));
    // The edition has no ratios: a hidden edit's text does not stop it.
    form->RatioVTEdit->SetTextNoChange("0");
    Save(Path("e.txt"));
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_TRUE(QFileInfo::exists(Path("e_SysConfig.txt")));
    form->HarmOrderSetupEdit->SetTextNoChange("99");
    Save(Path("e2.txt"));
    EXPECT_EQ(MessageBoxes::Texts().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(Path("e2_SysConfig.txt")));
}

// A typed value whose command meets a lost link ends Save there: no dialog, no file.
TEST_F(SysConfigCommands, ACheckThatLosesTheLinkEndsSaveAtOnce)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    form->PTEdit->SetTextNoChange("2.000");
    Instrument().AddFault(sim::Fault::Make(sim::FaultKind::CloseConnection, ":SCALING:PT:RATIO"));
    Save(Path("lost.txt"));
    EXPECT_EQ(Log(), std::vector<std::string>{":SCALING:PT:RATIO 2.000"});
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(form->OffLine, 1);
    ASSERT_EQ(MessageBoxes::Texts().size(), 1u);
    EXPECT_EQ(MessageBoxes::Texts()[0], "''Tessivar'' Connection Off-Line !");
    EXPECT_FALSE(QFileInfo::exists(Path("lost_SysConfig.txt")));
}

TEST_F(SysConfigCommands, LoadTakesOnlyNamesOfConfigurationFiles)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    WriteFile(Path("abc.txt"), ReadFile(SavedFile("abc_SysConfig.txt")));
    Load(Path("abc.txt"));
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{QStringLiteral("File name format Error !")});
    EXPECT_EQ(MessageBoxes::Shown()[0].Flags, MB_OK | MB_ICONWARNING);
    EXPECT_TRUE(Log().empty());
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].Kind, TDialogKind::Open);
    EXPECT_EQ(dialogs[1].Title, "Open System Configuration Data");
    EXPECT_EQ(dialogs[1].InitialDir, folder.path());
    EXPECT_EQ(dialogs[1].Filter, "Text(*.txt)|*.txt");
    EXPECT_EQ(dialogs[1].DefaultExt, "txt");
    // The last four characters may be anything.
    MessageBoxes::Clear();
    WriteFile(Path("abcSysConfig.dat"), ReadFile(Path("abc_SysConfig.txt")));
    Load(Path("abcSysConfig.dat"));
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_EQ(form->TempSysConfigGroupBox->Caption(), "abcSysConfig.dat");
    // Cancel does nothing.
    Instrument().ClearLog();
    Answer(std::nullopt);
    LoadButton()->Click();
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

TEST_F(SysConfigCommands, RefusedFilesChangeNothingAndSendNothing)
{
    struct Refusal {
        const char* What;
        std::function<std::string(const std::string&)> Change; // empty: no file at all
        QString Message;
    };
    const QString damaged = QStringLiteral("File content Error !");
    const std::vector<Refusal> refusals = {
        {"a file that cannot be read", nullptr, QStringLiteral("File read Error !")},
        {"another model", [](const std::string& t) { return Replace(t, "Model:QEL-4201", "Model:QEL-4102"); },
         QStringLiteral("The file is not in ''QEL-4201'' format !")},
        {"a truncated file",
         [](const std::string& t) { return t.substr(0, t.find("**********ListMeasure")); }, damaged},
        {"a marker inside a group", [](const std::string& t) { return Replace(t, "     CF6A ", " "); },
         damaged},
        {"a token over its limit",
         [](const std::string& t) { return Replace(t, " V-MEAN ", " " + std::string(70, 'V') + " "); },
         damaged},
        {"too many list rows",
         [](const std::string& t) {
             std::string rows;
             for (int row = 11; row <= 51; ++row)
                 rows += std::to_string(row) + " P\r\n";
             return Replace(t, "**********END", rows + "**********END");
         },
         damaged},
        {"a log name pointing elsewhere",
         [](const std::string& t) {
             return Replace(t, "LogFileDirName:Temp", "LogFileDirName:../../elsewhere");
         },
         QStringLiteral(" ''Log File Name'' Error! ")},
        {"a log time out of range", [](const std::string& t) { return Replace(t, "LogTime:1", "LogTime:0"); },
         QStringLiteral(" ''Log Time'' over  range!  1 <= LogTime  <= 3600 !")},
    };
    ASSERT_TRUE(Connect("QEL-4201"));
    // The file differs from the page in its crest factor and list, so a load would change and send them.
    form->CFSetup1->SetItemIndex(2);
    form->MeasMode1->SetItemIndex(3);
    form->LogTimeEdit->SetTextNoChange("1");
    form->LogFileNameEdit->SetTextNoChange("Temp");
    const std::string good = ReadFile(SavedFile("good_SysConfig.txt"));
    form->CFSetup1->SetItemIndex(0);
    form->MeasMode1->SetItemIndex(1);
    SetList({{"1", "I"}, {"2", "V"}});
    const std::string before = PageState();
    const QString caption = FileGroup()->Caption();
    for (const Refusal& r : refusals) {
        MessageBoxes::Clear();
        Instrument().ClearLog();
        const QString path = Path("bad_SysConfig.txt");
        QFile::remove(path);
        if (r.Change)
            WriteFile(path, r.Change(good));
        form->InputInvalid = 1;
        Load(path);
        EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{r.Message}) << r.What;
        if (!MessageBoxes::Shown().empty()) {
            EXPECT_EQ(MessageBoxes::Shown()[0].Flags, MB_OK | MB_ICONWARNING) << r.What;
        }
        EXPECT_TRUE(Log().empty()) << r.What;
        EXPECT_EQ(PageState(), before) << r.What;
        EXPECT_EQ(FileGroup()->Caption(), caption) << r.What;
        EXPECT_FALSE(form->LoadParaPanel->Visible()) << r.What;
        EXPECT_TRUE(form->QELPage->Enabled()) << r.What;
        EXPECT_EQ(form->InputInvalid, 1) << r.What;
        EXPECT_EQ(form->SysConfigLoadFailed, 0) << r.What;
    }
    // The good file itself does change the page and sends its crest factor.
    MessageBoxes::Clear();
    Instrument().ClearLog();
    Load(Path("good_SysConfig.txt"));
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_NE(PageState(), before);
    ASSERT_GE(Log().size(), 2u);
    EXPECT_EQ(Log()[0], ":CFACTOR A6");
    EXPECT_EQ(form->InputInvalid, 0);
}

TEST_F(SysConfigCommands, AFileSavedUnderAPathWithBlanksLoadsBack)
{
    ASSERT_TRUE(Connect("QEL-4201E"));
    QDir(folder.path()).mkdir("my set ups");
    const QString path = folder.filePath("my set ups/bench one.txt");
    form->LogFileNameEdit->SetTextNoChange("run of the day");
    Save(path);
    const QString written = folder.filePath("my set ups/bench one_SysConfig.txt");
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_NE(ReadFile(written).find("File_Name:" + written.toStdString() + "\r\n"), std::string::npos);
    form->LogFileNameEdit->SetTextNoChange("other");
    MessageBoxes::Clear();
    Load(written);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_EQ(form->LogFileNameEdit->Text(), "run of the day");
    EXPECT_EQ(form->TempSysConfigGroupBox1->Caption(), "bench one_SysConfig.txt");
}

// A file saved under a folder as deep as a project tree gets, and an earlier file written in an
// 8-bit code page, load back with every character.
TEST_F(SysConfigCommands, DeepFoldersAndEightBitTextLoadBack)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    QString deep = folder.path();
    for (char level = 'a'; level < 'f'; ++level)
        deep += QStringLiteral("/") + QString(60, QLatin1Char(level));
    ASSERT_TRUE(QDir().mkpath(deep));
    form->LogFileNameEdit->SetTextNoChange("deep run");
    Save(deep + "/bench.txt");
    const QString written = deep + "/bench_SysConfig.txt";
    ASSERT_TRUE(QFileInfo::exists(written));
    const std::string saved = ReadFile(written);
    ASSERT_NE(saved.find("File_Name:" + written.toStdString() + "\r\n"), std::string::npos);
    ASSERT_GT(written.size(), 300);
    form->LogFileNameEdit->SetTextNoChange("other");
    MessageBoxes::Clear();
    Load(written);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_EQ(form->LogFileNameEdit->Text(), "deep run");
    EXPECT_EQ(form->TempSysConfigGroupBox1->Caption(), "bench_SysConfig.txt");
    EndLoadSettle();

    // "Prüfstand ±" in Latin-1 bytes: each byte is read as its character, and a Save writes it again.
    const QString eightBit = Path("old_SysConfig.txt");
    WriteFile(eightBit, Replace(saved, "LogFileDirName:deep run",
                                "LogFileDirName:Pr\xFC"
                                "fstand \xB1"));
    MessageBoxes::Clear();
    Load(eightBit);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    const QString name = QString::fromUtf8("Pr\xC3\xBC"
                                           "fstand \xC2\xB1");
    EXPECT_EQ(form->LogFileNameEdit->Text(), name);
    EndLoadSettle();
    Save(Path("again.txt"));
    EXPECT_NE(ReadFile(Path("again_SysConfig.txt")).find("LogFileDirName:" + name.toStdString() + "\r\n"),
              std::string::npos);
}
