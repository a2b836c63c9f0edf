// Level-entry tests: the library's statics at their start values over a small game-data document
// with items and characters, and a clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ossar::test {

class GenerationTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The clock that the level entry reads.
    static void SetClock(int32_t ms);
    // The floor as the dump's rows.
    static std::vector<std::string> Picture();
    // A generation request as the host makes it: run reset and run start (-10), then floors.
    static void StartRun(const std::u16string& seedText, int32_t runFlags = 0);
};

}  // namespace ossar::test
