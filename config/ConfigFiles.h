// The configuration files on disk: a file's text read whole, a new text written through a
// temporary file, the window's texts as UTF-8, and the messages of the file commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

// The filter and default extension of the dialogs that choose the program's text files.
inline const QString kTextFileFilter = QStringLiteral("Text(*.txt)|*.txt");
inline const QString kTextFileExtension = QStringLiteral("txt");

inline const QString kOverwriteQuestion = QStringLiteral("Overwrite the exists file !");
inline const QString kFileNameError = QStringLiteral("File name format Error !");
inline const QString kFileWriteError = QStringLiteral("File write Error !");
inline const QString kFileReadError = QStringLiteral("File read Error !");
inline const QString kFileContentError = QStringLiteral("File content Error !");
// A file written for another model than the connected one.
QString OtherModelFileError(const std::string& modelName);

// A file's text as FileTextOf reads its bytes, or the message that refuses it: the read error
// when it cannot be read, the content error when it is longer than any configuration file.
struct ConfigFileText {
    std::optional<std::string> Text;
    QString Refusal;
};
ConfigFileText ReadConfigFileText(const QString& path);

// Writes the text through a temporary file that replaces the old file only when it is whole;
// false when it could not be written (the old file then stays as it was).
bool WriteConfigFileText(const QString& path, std::string_view text);

std::string Utf8(const QString& text);
QString FromUtf8(std::string_view text);
