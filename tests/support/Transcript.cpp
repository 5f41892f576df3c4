// Expected transcripts: command pairs and joined parts.
#include "support/Transcript.h"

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
