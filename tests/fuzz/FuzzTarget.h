// Fuzz targets: one entry point per reader, called by the libFuzzer program of the target and by the
// corpus regression test alike, and the reader of the parameter bytes in front of each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using FuzzEntry = void (*)(const std::uint8_t* data, std::size_t size);

struct FuzzTargetInfo {
    std::string Name; // the folder of its corpus: tests/fuzz/corpus/<Name>/
    FuzzEntry Entry = nullptr;
};

// Every target linked into this program, in registration order.
const std::vector<FuzzTargetInfo>& FuzzTargets();

struct FuzzRegistration {
    FuzzRegistration(const char* name, FuzzEntry entry);
};

// Defines the entry point of the target `name` (the body follows the macro).
#define TESSIVAR_FUZZ_TARGET(name)                                                                           \
    static void FuzzEntry_##name(const std::uint8_t* data, std::size_t size);                                \
    static const FuzzRegistration fuzzRegistration_##name(#name, &FuzzEntry_##name);                         \
    static void FuzzEntry_##name(const std::uint8_t* data, std::size_t size)

// An input is a few parameter bytes (what the program itself chooses: model class, link, element...)
// followed by the bytes the reader gets. Parameters are only ever taken from values the program can
// hold, so a finding is always one that outside bytes can cause.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    // The next parameter byte; 0 once the input is used up.
    std::uint8_t Byte();
    // One of `count` choices (0 to count - 1).
    int Choice(int count) { return Byte() % count; }
    // An element of a list of values the program can hold.
    template <typename T>
    T Pick(std::span<const T> values)
    {
        return values[static_cast<std::size_t>(Choice(static_cast<int>(values.size())))];
    }
    bool Flag() { return (Byte() & 1) != 0; }

    // What is left, as text or as bytes.
    std::string Rest() const;
    std::span<const std::uint8_t> RestBytes() const { return {m_data + m_used, m_size - m_used}; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_used = 0;
};

// The seed side of the same layout: parameter bytes, then the reader's bytes.
std::string FuzzInputBytes(std::initializer_list<int> parameters, std::string_view payload);

// The text cut at every `separator` (an input that carries several texts).
std::vector<std::string> FuzzSplit(std::string_view text, char separator);
