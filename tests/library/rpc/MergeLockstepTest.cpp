#include "tests/library/support/MergeLockstep.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace
{
std::string Read(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Lockstep(const std::string& input)
{
    return RunMergeLockstep(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}
} // namespace

// The merge fuzzer's seeds: real and simulated replies and edited copies of them, merged with and without
// confirmation by digest.
TEST(MergeLockstepTest, EverySeedMergesAsIfEveryElementWereRead)
{
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PXC_MERGE_CORPUS_DIR))
    {
        EXPECT_EQ("", Lockstep(Read(entry.path()))) << entry.path();
        ++seeds;
    }
    EXPECT_GE(seeds, 10u);
}
