// The one line writer of every log file: each cell is a text right-justified in a
// fixed width and followed by a fixed tail; no text is ever used as a format.
#pragma once

#include <string>
#include <string_view>

// A cell's conversion: "%12s " is {12, " "}, "%s," is {0, ","}, "%22s\n" is {22, "\n"}.
// A longer text is written whole. A "\n" in the tail ends the line with CR LF.
struct CellFormat {
    int Width = 0;
    std::string_view Tail;
};

// What an empty text is written as, in every field of every log file.
inline constexpr std::string_view kNullText = "(null)";

// Builds the lines of one write; the caller writes Text() in one piece.
class LogLine
{
public:
    LogLine& Cell(std::string_view text, CellFormat format);
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};
