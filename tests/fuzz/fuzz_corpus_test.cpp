// Every corpus file through its fuzz target's entry, without the fuzzer: the seeds, the faulty
// inputs and the regression cases of mended findings.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FuzzTarget.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ListedTargets()
{
    std::vector<std::string> names;
    std::string list = TESSIVAR_FUZZ_TARGET_NAMES;
    // The last name has no comma after it: find gives npos, min turns that into the length, and
    // start then passes the length and ends the loop. For "ab,c" the cuts are at 2 and 4, and
    // start goes 0, 3, 5.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t comma = std::min(list.find(',', start), list.size());
        names.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

// A null result means a listed name that no linked target registered; the test asserts on it
// before it makes the call.
FuzzEntry EntryOf(const std::string& name)
{
    for (const FuzzTargetInfo& target : FuzzTargets())
        if (target.Name == name)
            return target.Entry;
    return nullptr;
}

std::vector<fs::path> CorpusFiles(const std::string& name)
{
    std::vector<fs::path> files;
    fs::path folder = fs::path(TESSIVAR_FUZZ_CORPUS_DIR) / name;
    // Iterating a missing folder would throw; the empty list lets the test fail with its own
    // message instead.
    if (!fs::is_directory(folder))
        return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the order of the inputs the same from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzCorpus : public ::testing::TestWithParam<std::string>
{
};

TEST_P(FuzzCorpus, EveryFileRunsThroughTheReader)
{
    FuzzEntry entry = EntryOf(GetParam());
    ASSERT_NE(entry, nullptr) << "no TESSIVAR_FUZZ_TARGET(" << GetParam() << ") linked";
    std::vector<fs::path> files = CorpusFiles(GetParam());
    ASSERT_FALSE(files.empty()) << "corpus/" << GetParam() << "/ holds no input";
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        // The entry returns nothing to compare: a file passes when the call comes back without a
        // crash or a reported failure.
        entry(bytes.data(), bytes.size());
    }
}

// GoogleTest takes only letters, digits and underscores in these names and wants each one once, so
// the same holds for the listed target names.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(ListedTargets()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A corpus folder whose name no target has would never run.
TEST(FuzzCorpusFolders, EachNamesAListedTarget)
{
    std::vector<std::string> listed = ListedTargets();
    std::set<std::string> names(listed.begin(), listed.end());
    for (const fs::directory_entry& entry : fs::directory_iterator(TESSIVAR_FUZZ_CORPUS_DIR)) {
        if (!entry.is_directory())
            continue;
        EXPECT_TRUE(names.count(entry.path().filename().string()))
            << "corpus/" << entry.path().filename().string() << "/ belongs to no target";
    }
}

} // namespace
