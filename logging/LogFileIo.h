// How the log files meet the disk: a header or snapshot file is created whole, records
// are appended to a file that is open only for the write.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Every open is tried this many times in a row (another program may hold the file a moment).
inline constexpr int kLogOpenAttempts = 3;

// Writes `content` into a temporary file beside `path` and renames it over `path`, so a
// reader never meets a half-written file; tried three times. False when all fail
// (nothing is left behind).
bool CreateLogFileWhole(const std::string& path, std::string_view content);

// Opens the file for appending in binary (the lines carry their own CR LF), created
// when missing; tried three times. Null when all fail.
FILE* OpenLogForAppend(const std::string& path);

// Writes the text in one piece; false on a short write.
bool WriteLogText(FILE* file, std::string_view text);
