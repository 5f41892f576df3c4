// Data root, program file and installed data folders.
#include "platform/Folders.h"

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Works out where the program's data and installed files lie, and tests or creates folders.
// Nothing is cached: the environment and the disk are read anew on each call. DataRoot treats an
// empty variable as unset and strips trailing slashes but keeps a lone one: "/data//" gives
// "/data", "/" stays "/".
std::string DataRoot()
{
    const char* home = std::getenv("TESSIVAR_HOME");
    if (home != nullptr && *home != '\0') {
        std::string root = home;
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        return root;
    }
    return JoinPath(QDir::homePath().toStdString(), "Tessivar");
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool FolderExists(const std::string& folder)
{
    struct stat info {
    };
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileExists(const std::string& path)
{
    struct stat info {
    };
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ForceFolder(const std::string& folder)
{
    if (FolderExists(folder))
        return true;
    // The second check covers a folder that another process created after the first one, which
    // makes mkdir fail.
    return mkdir(folder.c_str(), 0777) == 0 || FolderExists(folder);
}

std::string ProgramFilePath()
{
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationFilePath().toStdString();
    char buffer[4096];
    // readlink writes no terminator, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    buffer[n] = '\0';
    return buffer;
}

std::string PatternViewFolderPath()
{
    QFileInfo program(QString::fromStdString(ProgramFilePath()));
    QDir dir = program.absoluteDir();
    // For a program in /opt/t/bin this tests /opt/t/share/tessivar/PatternView; cleanPath then
    // resolves the "..".
    QString installed = dir.absoluteFilePath("../share/tessivar/PatternView");
    if (QFileInfo(installed).isDir())
        return QDir::cleanPath(installed).toStdString() + "/";
    return dir.absoluteFilePath("PatternView").toStdString() + "/";
}
