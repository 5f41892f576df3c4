// The registry of fuzz targets and the parameter reader.
#include "FuzzTarget.h"

namespace {

std::vector<FuzzTargetInfo>& Registry()
{
    // Built on the first call, since the FuzzRegistration objects of different source files are
    // constructed in an unspecified order at start-up, and whichever comes first must already find
    // a vector to add to.
    static std::vector<FuzzTargetInfo> targets;
    return targets;
}

} // namespace

const std::vector<FuzzTargetInfo>& FuzzTargets() { return Registry(); }

FuzzRegistration::FuzzRegistration(const char* name, FuzzEntry entry) { Registry().push_back({name, entry}); }

std::uint8_t FuzzInput::Byte()
{
    if (m_used >= m_size)
        return 0;
    return m_data[m_used++];
}

std::string FuzzInput::Rest() const
{
    return std::string(reinterpret_cast<const char*>(m_data) + m_used, m_size - m_used);
}

std::string FuzzInputBytes(std::initializer_list<int> parameters, std::string_view payload)
{
    std::string bytes;
    for (int parameter : parameters)
        bytes.push_back(static_cast<char>(static_cast<std::uint8_t>(parameter)));
    bytes.append(payload);
    return bytes;
}

std::vector<std::string> FuzzSplit(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // A separator at the end gives an empty last part and an empty text gives one empty part, so
    // the result always has an element. "a,,b" cut at ',' gives "a", "" and "b".
    while (true) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}
