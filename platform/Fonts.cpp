// The program's font.
#include "platform/Fonts.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>

namespace {

const QString kTahoma = QStringLiteral("Tahoma");
const QString kFontFolder = QStringLiteral("/usr/share/wine/fonts/");

bool HasFamily(const QString& family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

void AddFontFile(const QString& file)
{
    if (QFile::exists(file))
        QFontDatabase::addApplicationFont(file);
}

// Registers the fonts once; the program's family.
QString ProgramFamily()
{
    static const QString family = [] {
        if (!HasFamily(kTahoma))
            for (const QString& file : ProgramFontFiles())
                AddFontFile(file);
        // The list grids ask for MS Sans Serif; fonts-wine has a metric twin.
        if (!HasFamily(QStringLiteral("MS Sans Serif")))
            AddFontFile(kFontFolder + QStringLiteral("ms_sans_serif.ttf"));
        QString chosen =
            HasFamily(kTahoma) ? kTahoma : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        // Texts asked for in fonts this system lacks keep the designed width.
        for (const QString& missing : {QStringLiteral("Arial"), QStringLiteral("MS Sans Serif")})
            if (!HasFamily(missing))
                QFont::insertSubstitution(missing, chosen);
        return chosen;
    }();
    return family;
}

} // namespace

QStringList ProgramFontFiles()
{
    return {kFontFolder + QStringLiteral("tahoma.ttf"), kFontFolder + QStringLiteral("tahomabd.ttf")};
}

QFont ProgramFont()
{
    QFont font(ProgramFamily());
    font.setPixelSize(kProgramFontPixels);
    return font;
}

void UseProgramFont() { QApplication::setFont(ProgramFont()); }
