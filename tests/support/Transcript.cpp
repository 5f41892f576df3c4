// Expected transcripts: command pairs, joined parts and golden files.
#include "support/Transcript.h"

#include <cstdlib>
#include <fstream>

// Builds expected command lists in memory, or reads them from a file with one command a line.
// Pairs keeps each command next to its query: "A" and "A?" with a count of 2 give A, A?, A, A?.
std::vector<std::string> Pairs(const std::string& command, const std::string& query, size_t count)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i) {
        lines.push_back(command);
        lines.push_back(query);
    }
    return lines;
}

std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> lines;
    for (const auto& part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

std::vector<std::string> ReadTranscript(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> GoldenTranscript(const std::filesystem::path& path,
                                          const std::vector<std::string>& log)
{
    // Being set is enough, whatever the value.
    if (std::getenv("TESSIVAR_WRITE_GOLDEN") != nullptr) {
        // The stream closes at the end of this block, so the lines are flushed before
        // ReadTranscript opens the same file.
        std::ofstream file(path);
        for (const std::string& line : log)
            file << line << "\n";
    }
    return ReadTranscript(path);
}
