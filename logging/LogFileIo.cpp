// Whole-file creation and appends of the log files.
#include "logging/LogFileIo.h"

namespace {

// Builds the content in a temporary file and renames it into place, so the target path changes
// only after a full write and a successful close.
bool CreateOnce(const std::string& path, std::string_view content)
{
    if (path.empty())
        return false;
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = WriteLogText(file, content);
    // The close comes first in the expression so that it runs even after a short write; it also
    // flushes buffered data, so its failure counts as a failed write.
    written = (std::fclose(file) == 0) && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}

} // namespace

bool CreateLogFileWhole(const std::string& path, std::string_view content)
{
    // Attempts follow one another without a pause, each starting the temporary file afresh.
    for (int attempt = 0; attempt < kLogOpenAttempts; ++attempt) {
        if (CreateOnce(path, content))
            return true;
    }
    return false;
}

FILE* OpenLogForAppend(const std::string& path)
{
    if (path.empty())
        return nullptr;
    for (int attempt = 0; attempt < kLogOpenAttempts; ++attempt) {
        if (FILE* file = std::fopen(path.c_str(), "ab"))
            return file;
    }
    return nullptr;
}

bool WriteLogText(FILE* file, std::string_view text)
{
    return file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
}
