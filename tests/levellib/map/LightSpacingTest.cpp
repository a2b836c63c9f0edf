#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "levellib/map/Level.h"
#include "levellib/map/MapOperations.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/tiles/Tile.h"

namespace ossar {
namespace {

using test::DrawFloor;

class LightSpacingTest : public test::LevelTest {};

// The early answer agrees with the nearest distance at every cell and spacing, near the
// rounding of the root (squares 12 and 16 around 3.5 and 4) and beyond the bounded range.
TEST_F(LightSpacingTest, NearerThanAgreesWithTheNearestDistance) {
    DrawFloor({"##########", "#........#", "#........#", "#........#", "#........#", "##########"});
    const float distances[] = {
        -1.0f,   0.0f, 0.5f,    1.0f, 2.0f,    3.4641f, 3.5f,
        3.6056f, 4.0f, 4.0001f, 7.0f, 3000.0f, 2e7f,    std::numeric_limits<float>::quiet_NaN()};
    for (const float d : distances)
        EXPECT_EQ(IsLightSourceNearerThan(*Level::GetTileAt(5, 2), d), d == 2e7f) << "no light: " << d;
    Level::GetTileAt(0, 0)->AddTorch();
    Level::GetTileAt(9, 5)->AddTorch();
    Level::GetTileAt(4, 0)->AddTorch();
    for (int32_t x = 0; x < 10; ++x)
        for (int32_t y = 0; y < 6; ++y)
            for (const float d : distances) {
                const Tile& tile = *Level::GetTileAt(x, y);
                ASSERT_EQ(IsLightSourceNearerThan(tile, d), Level::DistanceToNearestLightSource(tile) < d)
                    << x << "," << y << " within " << d;
            }
}

}  // namespace
}  // namespace ossar
