#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/FrameTime.h"
#include "game/ProgramEntry.h"

namespace {

using Args = std::vector<std::string>;

struct DispatchCase {
    Args arguments;
    qor::ProgramMode mode;
    Args passedOn;
};

TEST(ProgramEntryTest, TheServerSwitchCountsInSecondPlaceOnlyAndIsRemoved) {
    const std::vector<DispatchCase> cases = {
        {{"gm"}, qor::ProgramMode::Client, {"gm"}},
        {{"gm", "-s"}, qor::ProgramMode::Server, {"gm"}},
        {{"gm", "--server", "-cqor.game.framerate=20"},
         qor::ProgramMode::Server,
         {"gm", "-cqor.game.framerate=20"}},
        {{"gm", "-cqor.game.framerate=20", "-s"},
         qor::ProgramMode::Client,
         {"gm", "-cqor.game.framerate=20", "-s"}},
        {{"gm", "-S"}, qor::ProgramMode::Client, {"gm", "-S"}},
        {{"gm", "--Server"}, qor::ProgramMode::Client, {"gm", "--Server"}},
        {{"gm", "-s "}, qor::ProgramMode::Client, {"gm", "-s "}},
    };
    for (const DispatchCase& c : cases) {
        Args arguments = c.arguments;
        EXPECT_EQ(qor::chooseProgramMode(arguments), c.mode) << c.arguments.size();
        EXPECT_EQ(arguments, c.passedOn);
    }
}

TEST(ProgramEntryTest, FrameTimeIsTruncatedMicrosecondsAndClampedForTinyRates) {
    const std::vector<std::pair<double, std::int64_t>> cases = {
        {60, 16'666}, {30, 33'333}, {144, 6'944}, {20, 50'000},      {1e6, 1},
        {1e7, 0},     {0, 0},       {-5, 0},      {std::nan(""), 0}, {1e-40, std::int64_t{1} << 62},
        {1e-300, 0},  // narrowed to a float it is 0: no waiting
    };
    for (const auto& [rate, micros] : cases)
        EXPECT_EQ(qor::frameTimeForRate(rate).asMicroseconds(), micros) << rate;
}

}  // namespace
