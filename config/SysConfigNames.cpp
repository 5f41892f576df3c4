// Names of system configuration files.
#include "config/SysConfigNames.h"

namespace {

// Completes and recognises file names by comparing their last characters, so that each name the
// first function returns also passes the second.
const QString kTag = QStringLiteral("SysConfig");
const QString kExtension = QStringLiteral(".txt");
const QString kEnding = QStringLiteral("_SysConfig.txt");
constexpr int kLastCharacters = 4;

} // namespace

QString CompleteSysConfigName(const QString& name)
{
    if (!name.endsWith(kExtension, Qt::CaseSensitive))
        return name + kEnding;
    const QString stem = name.left(name.size() - kExtension.size());
    if (stem.endsWith(kTag, Qt::CaseSensitive))
        return name;
    return stem + kEnding;
}

bool IsSysConfigFileName(const QString& name)
{
    // The shortest name that passes has 9 + 4 = 13 characters, so the start given to mid is never
    // negative.
    if (name.size() < kTag.size() + kLastCharacters)
        return false;
    return name.mid(name.size() - kLastCharacters - kTag.size(), kTag.size()) == kTag;
}
