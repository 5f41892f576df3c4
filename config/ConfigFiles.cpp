// The reading and writing of the configuration files on disk and the messages of their commands.
#include "config/ConfigFiles.h"

#include <QFile>
#include <QSaveFile>

#include "config/ConfigText.h"

namespace {

// A file this long is no configuration file (the longest, with a full list of classes 3 and 4, stays
// far below).
constexpr qint64 kMaxFileBytes = 1 << 20;
// A file that cannot be created at once is tried again, three times in all.
constexpr int kOpenTries = 3;

} // namespace

QString OtherModelFileError(const std::string& modelName)
{
    return QStringLiteral("The file is not in ''") + FromUtf8(modelName) + QStringLiteral("'' format !");
}

ConfigFileText ReadConfigFileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, kFileReadError};
    if (file.size() > kMaxFileBytes)
        return {std::nullopt, kFileContentError};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, kFileReadError};
    return {FileTextOf(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))), {}};
}

bool WriteConfigFileText(const QString& path, std::string_view text)
{
    QSaveFile file(path);
    bool opened = false;
    for (int attempt = 0; attempt < kOpenTries && !opened; ++attempt)
        opened = file.open(QIODevice::WriteOnly);
    if (!opened)
        return false;
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
