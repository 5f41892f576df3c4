// Where the program keeps its files: one per-user data root in place of the
// fixed drive folder, and the program's own installed files.
#pragma once

#include <string>

// $TESSIVAR_HOME when set, else ~/Tessivar. No trailing separator.
std::string DataRoot();

// Joins a folder and a name with one separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// Creates the folder when it does not exist (not its parents); false on failure.
bool ForceFolder(const std::string& folder);
bool FolderExists(const std::string& folder);
bool FileExists(const std::string& path);

// The running program's own file.
std::string ProgramFilePath();

// The folder of the integration display pictures, with a trailing separator:
// share/tessivar/PatternView/ of the installation, or PatternView/ beside the
// program in the build tree. Never created.
std::string PatternViewFolderPath();
