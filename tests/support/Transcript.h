// The lines a simulated instrument receives, as the tests write what they expect of them: built
// from pairs of a command and its query, joined from parts, or kept as a golden file.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

// `count` pairs of a command and its query.
std::vector<std::string> Pairs(const std::string& command, const std::string& query, size_t count);

// The parts one after the other.
std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> parts);

// The lines of a golden transcript file, one command a line (none for a missing file).
std::vector<std::string> ReadTranscript(const std::filesystem::path& path);

// The golden transcript at `path`. With TESSIVAR_WRITE_GOLDEN set, `log` is written there first, for
// a person to read through before it is kept.
std::vector<std::string> GoldenTranscript(const std::filesystem::path& path,
                                          const std::vector<std::string>& log);
