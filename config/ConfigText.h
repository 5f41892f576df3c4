// The text rules the configuration files share: right-justified fields, "(null)" for an
// empty text, CR LF line ends, the bounded reading of lines and tokens, and the number
// words of the settings columns.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Written at the end of every line; a line that ends in LF alone is read as well.
inline constexpr std::string_view kConfigLineEnd = "\r\n";
// What an empty text is written as, so that it still makes one token.
inline constexpr std::string_view kNullText = "(null)";

// The text right-justified in `width` bytes (blanks in front), whole when it is longer;
// an empty text is "(null)". Width 0 writes the text as it is.
std::string RightJustified(std::string_view text, int width);

// One field of a line: its text and width.
struct ConfigFieldSpec {
    std::string_view Text;
    int Width;
};
// The fields one after the other, one blank between two; `leadingBlank` puts one before the first too.
std::string ConfigFieldLine(const std::vector<ConfigFieldSpec>& fields, bool leadingBlank = false);

// The text without the characters at or below the blank at both ends.
std::string_view TrimConfigText(std::string_view text);
// "(null)" read back as an empty text; any other text as it is.
std::string_view NullToEmpty(std::string_view text);
// Characters of a UTF-8 text (bytes that do not continue a character).
size_t Utf8Length(std::string_view text);

// The text is well-formed UTF-8.
bool IsUtf8Text(std::string_view text);
// A stored file's bytes as UTF-8 text: a file that is not UTF-8 (written in an 8-bit code page, or
// edited in a Latin-1 editor) is read as Latin-1, so that each of its bytes stays a character and a
// later Save writes them back.
std::string FileTextOf(std::string_view bytes);

// Reads whole lines from an offset on, passing over the lines that hold nothing.
class ConfigLineReader
{
public:
    // The lines passed over: those that hold nothing but blanks, or only those that hold nothing
    // but the line end (a line of blanks is then read as an empty text).
    enum class Skip { Blank, Empty };
    explicit ConfigLineReader(std::string_view text, size_t offset = 0) : m_text(text), m_at(offset) {}
    // The next line not passed over, trimmed; nothing at the end of the text.
    std::optional<std::string_view> Next(Skip skip = Skip::Blank);
    size_t Offset() const { return m_at; }

private:
    std::string_view m_text;
    size_t m_at;
};

// Reads tokens (runs of characters above the blank) from an offset on, each within a limit
// of characters.
class ConfigTokenReader
{
public:
    enum class Status { Token, End, TooLong };
    struct Result {
        Status State = Status::End;
        std::string_view Text;
    };
    explicit ConfigTokenReader(std::string_view text, size_t offset = 0) : m_text(text), m_at(offset) {}
    // The next token when it holds at most `limit` characters; TooLong (and nothing kept) beyond.
    Result Next(size_t limit);

private:
    std::string_view m_text;
    size_t m_at;
};

// A whole number: digits only (at most nine), as a number; nothing for any other word.
std::optional<int> WholeNumberOf(std::string_view word);
// A decimal number: digits with at most one point, rounded to the nearest thousandth
// ("1.005" is 1005); nothing for any other word or for a million and more.
std::optional<int> DecimalThousandthsOf(std::string_view word);
// Thousandths as the shortest decimal: no exponent, no trailing zeros (1000 "1", 1500 "1.5",
// 12 "0.012").
std::string ShortestThousandths(int thousandths);
