// Opening and closing the log files and the END and OffLine marks that close a
// part or a log cut off by a lost link.
#include "app/Qel.h"

namespace {

// A log file may be busy for a moment (another program reading it): three tries.
FILE* OpenForAppend(const std::string& path)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (FILE* file = std::fopen(path.c_str(), "a+"))
            return file;
    }
    return nullptr;
}

} // namespace

bool TQELForm::OpenLogFile(const std::string& selector)
{
    if (selector == "Integ") {
        if (!LogState.IntegLogging)
            return true;
        IntegMeasFile = OpenForAppend(LogFilePaths[0]);
        return IntegMeasFile != nullptr;
    }
    FILE** handles[] = {&ListMeasFile, &GraphVAMeasFile, &GraphTHDMeasFile};
    int kind = LogState.LogFileKind;
    if (kind < 1 || kind > 3)
        return true;
    *handles[kind - 1] = OpenForAppend(LogFilePaths[kind]);
    return *handles[kind - 1] != nullptr;
}

void TQELForm::CloseLogFile(const std::string& selector)
{
    FILE** handle = nullptr;
    if (selector == "Integ") {
        if (!LogState.IntegLogging)
            return;
        handle = &IntegMeasFile;
    } else {
        FILE** handles[] = {&ListMeasFile, &GraphVAMeasFile, &GraphTHDMeasFile};
        int kind = LogState.LogFileKind;
        if (kind < 1 || kind > 3)
            return;
        handle = handles[kind - 1];
    }
    if (*handle != nullptr) {
        std::fclose(*handle);
        *handle = nullptr;
    }
}

void TQELForm::WriteLogEndMark(const std::string& selector)
{
    if (!OpenLogFile(selector))
        return;
    FILE* file = nullptr;
    if (selector == "Integ")
        file = LogState.IntegLogging ? IntegMeasFile : nullptr;
    else if (LogState.LogFileKind >= 1 && LogState.LogFileKind <= 3)
        file = (LogState.LogFileKind == 1   ? ListMeasFile
                : LogState.LogFileKind == 2 ? GraphVAMeasFile
                                            : GraphTHDMeasFile);
    if (file != nullptr)
        std::fprintf(file, "%23s\n", "**********END**********");
    CloseLogFile(selector);
}

void TQELForm::WriteLogOffLineMark()
{
    if (LogState.IntegLogging && OpenLogFile("Integ")) {
        if (IntegMeasFile != nullptr)
            std::fprintf(IntegMeasFile, "%27s\n", "**********OffLine**********");
        CloseLogFile("Integ");
        WriteLogEndMark("Integ");
    }
    if (LogState.LogFileKind == 1 && OpenLogFile("NoInteg")) {
        if (ListMeasFile != nullptr)
            std::fprintf(ListMeasFile, "%27s\n", "**********OffLine**********");
        CloseLogFile("NoInteg");
        WriteLogEndMark("NoInteg");
    }
}
