// The lines a simulated instrument receives, as the tests write what they expect of them: built
// from pairs of a command and its query, or joined from parts.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

// `count` pairs of a command and its query.
std::vector<std::string> Pairs(const std::string& command, const std::string& query, size_t count);

// The parts one after the other.
std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> parts);
