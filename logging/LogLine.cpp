// The cell writer of the log files.
#include "logging/LogLine.h"

// Appends one padded cell and returns the same object so that calls chain; widths count bytes, so
// a multi-byte character gets less padding.
LogLine& LogLine::Cell(std::string_view text, CellFormat format)
{
    if (text.empty())
        text = kNullText;
    if (static_cast<int>(text.size()) < format.Width)
        m_text.append(static_cast<size_t>(format.Width) - text.size(), ' ');
    m_text.append(text);
    for (char c : format.Tail) {
        if (c == '\n')
            m_text.append("\r\n");
        else
            m_text.push_back(c);
    }
    return *this;
}
