// The configuration files on disk: a file read whole or refused with its message, a text written
// whole or not at all, and the window's texts to and from UTF-8.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "config/ConfigFiles.h"

namespace {

// Binary mode keeps the bytes as given; in text mode Windows would turn the "\n" of "\r\n" into a
// second "\r\n".
void WriteBytes(const QString& path, const std::string& bytes)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << bytes;
}

std::string ReadBytes(const QString& path)
{
    // Binary again, so that a line end changed by the writer shows up in the comparison.
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// 1 << 20 is 1048576 bytes; the cases put one file exactly on this limit and one a byte above it.
constexpr size_t kLongestFile = 1 << 20;

} // namespace

TEST(ConfigFiles, AFileIsReadWholeOrRefusedWithItsMessage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* What;
        std::optional<std::string> Bytes; // nothing: no such file
        std::optional<std::string> Text;
        QString Refusal;
    };
    // An empty file gives an empty text and no refusal, while a missing or overlong one gives no
    // text at all. The Latin-1 byte FC comes back as the two bytes C3 BC, and "\r\n" passes
    // unchanged.
    const Case cases[] = {
        {"no such file", std::nullopt, std::nullopt, QStringLiteral("File read Error !")},
        {"an empty file", std::string(), std::string(), QString()},
        {"UTF-8 text", std::string("M\xC3\xBCller\r\n"), std::string("M\xC3\xBCller\r\n"), QString()},
        {"Latin-1 text", std::string("M\xFCller\r\n"), std::string("M\xC3\xBCller\r\n"), QString()},
        {"the longest file", std::string(kLongestFile, 'a'), std::string(kLongestFile, 'a'), QString()},
        {"one byte longer", std::string(kLongestFile + 1, 'a'), std::nullopt,
         QStringLiteral("File content Error !")},
    };
    int at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The running number gives each case a path of its own, so the case without bytes finds no
        // file left by another.
        const QString path = folder.filePath(QString::number(at++) + QStringLiteral("_SysConfig.txt"));
        if (c.Bytes)
            WriteBytes(path, *c.Bytes);
        const ConfigFileText read = ReadConfigFileText(path);
        EXPECT_EQ(read.Text, c.Text);
        EXPECT_EQ(read.Refusal, c.Refusal);
    }
}

TEST(ConfigFiles, ATextIsWrittenWholeOrTheOldFileStays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("a_SysConfig.txt"));
    WriteBytes(path, "old text");
    ASSERT_TRUE(WriteConfigFileText(path, "new\r\ntext\r\n"));
    EXPECT_EQ(ReadBytes(path), "new\r\ntext\r\n");
    // The listing must hold the one name alone: a helper file left beside the target would fail
    // here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"a_SysConfig.txt"});

    EXPECT_FALSE(WriteConfigFileText(folder.filePath(QStringLiteral("missing/b_SysConfig.txt")), "text"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"a_SysConfig.txt"});
}

TEST(ConfigFiles, TextsGoToAndFromUtf8AndTheModelMessageNamesTheModel)
{
    const QString text = QStringLiteral("23\u00B0C \u20AC");
    // The literal is split because "\xB0C" would be read as one hex escape that swallows the C.
    EXPECT_EQ(Utf8(text), "23\xC2\xB0"
                          "C \xE2\x82\xAC");
    EXPECT_EQ(FromUtf8(Utf8(text)), text);
    EXPECT_EQ(OtherModelFileError("QEL-4201"), QStringLiteral("The file is not in ''QEL-4201'' format !"));
}
