// Fields, lines, tokens and number words of the configuration files.
#include "config/ConfigText.h"

#include "common/NumberText.h"
#include "settings/RatioText.h"

namespace {

// Tab, CR and LF count as blank too, so the token reader passes over line ends. The cast keeps the
// bytes of UTF-8 letters from comparing as negative and thus as blank.
bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

} // namespace

std::string RightJustified(std::string_view text, int width)
{
    if (text.empty())
        text = kNullText;
    std::string field;
    // "AC" in width 12 gets ten blanks in front. The width counts bytes, and the size test also
    // keeps the subtraction from wrapping for a longer text.
    if (width > 0 && text.size() < static_cast<size_t>(width))
        field.assign(static_cast<size_t>(width) - text.size(), ' ');
    field.append(text);
    return field;
}

std::string ConfigFieldLine(const std::vector<ConfigFieldSpec>& fields, bool leadingBlank)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        // The separator is written apart from the padding, so two fields that fill their widths
        // still stay separate tokens.
        if (i > 0 || leadingBlank)
            line += ' ';
        line += RightJustified(fields[i].Text, fields[i].Width);
    }
    return line;
}

std::string_view TrimConfigText(std::string_view text) { return TrimBlanks(text); }

std::string_view NullToEmpty(std::string_view text) { return text == kNullText ? std::string_view{} : text; }

size_t Utf8Length(std::string_view text)
{
    size_t length = 0;
    // Bytes of the form 10xxxxxx continue a character and are passed over, so a two-byte letter
    // counts once.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++length;
    return length;
}

bool IsUtf8Text(std::string_view text)
{
    size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The bytes that follow the lead, the bits it carries and the least number of its length.
        size_t extra = 0;
        unsigned long code = 0;
        // The least number exposes overlong forms: the bytes C0 80 carry the number 0, which is
        // below 0x80 and is refused.
        unsigned long least = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1Fu;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0Fu;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07u;
            least = 0x10000;
        } else {
            return false;
        }
        // `at` is below the size here, so the subtraction cannot wrap; a sequence cut off by the
        // end of the text is refused before its bytes are read.
        if (extra > text.size() - at - 1)
            return false;
        for (size_t i = 1; i <= extra; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and numbers beyond the last character are no UTF-8.
        if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        at += extra + 1;
    }
    return true;
}

std::string FileTextOf(std::string_view bytes)
{
    if (IsUtf8Text(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // A Latin-1 byte from 0x80 up becomes two UTF-8 bytes: 0xE9 gives 0xC3 and 0xA9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::optional<std::string_view> ConfigLineReader::Next(Skip skip)
{
    while (m_at < m_text.size()) {
        size_t end = m_text.find('\n', m_at);
        if (end == std::string_view::npos)
            end = m_text.size();
        std::string_view whole = m_text.substr(m_at, end - m_at);
        // The position moves past the LF before the line is judged, so Offset() is the start of
        // the following line and can start another reader there.
        m_at = end < m_text.size() ? end + 1 : end;
        // The CR goes first, otherwise a line holding only CR LF would not count as empty under
        // Skip::Empty.
        if (!whole.empty() && whole.back() == '\r')
            whole.remove_suffix(1);
        std::string_view line = TrimConfigText(whole);
        if (skip == Skip::Blank ? !line.empty() : !whole.empty())
            return line;
    }
    return std::nullopt;
}

ConfigTokenReader::Result ConfigTokenReader::Next(size_t limit)
{
    while (m_at < m_text.size() && Blank(m_text[m_at]))
        ++m_at;
    if (m_at >= m_text.size())
        return {};
    size_t end = m_at;
    while (end < m_text.size() && !Blank(m_text[end]))
        ++end;
    std::string_view token = m_text.substr(m_at, end - m_at);
    // The position also moves past a token that is too long, so the next call goes on behind it
    // instead of meeting it again.
    m_at = end;
    if (Utf8Length(token) > limit)
        return {Status::TooLong, {}};
    return {Status::Token, token};
}

std::optional<int> WholeNumberOf(std::string_view word)
{
    // A sign, a point or an empty word is refused here, so PlainCount gets digits only.
    if (IsNumericText(0, word) != 1)
        return std::nullopt;
    return PlainCount(word);
}

std::optional<int> DecimalThousandthsOf(std::string_view word)
{
    if (IsNumericText(2, word) != 1)
        return std::nullopt;
    return RatioThousandths(word);
}

std::string ShortestThousandths(int thousandths)
{
    // The sign is taken off first because -500 / 1000 is 0 and would lose it; -500 gives "-0.5".
    // The wider type lets the lowest int be negated.
    const bool negative = thousandths < 0;
    const long long value = negative ? -static_cast<long long>(thousandths) : thousandths;
    std::string text = (negative ? "-" : "") + std::to_string(value / 1000);
    long long fraction = value % 1000;
    if (fraction == 0)
        return text;
    std::string digits = std::to_string(fraction);
    // 1050 leaves the fraction 50, padded to "050" and stripped to "05", which gives "1.05". The
    // stripping ends because the fraction is not zero here.
    digits.insert(0, 3 - digits.size(), '0');
    while (digits.back() == '0')
        digits.pop_back();
    return text + "." + digits;
}
