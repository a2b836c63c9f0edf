/*
 * Turns text pictures into live tiles and reads the tile map back as pictures, so level tests can
 * state floors as strings. Drawing places the tiles, puts a test player into slot 0 at '@', and
 * derives room rectangles from the text itself, not from the tiles. Reading back takes tiles and
 * player from the shared level state, which the fixture resets around each test.
 */
#include "levellib/support/FloorPicture.h"

#include <algorithm>
#include <map>
#include <utility>

#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"

namespace ossar::test {

namespace {
const std::map<char, int32_t>& typesByChar() {
    static const std::map<char, int32_t> kTypes = {
        {'#', kTileDirtWall}, {'.', kTileFloor},  {',', kTileCorridor},  {'+', kTileDoor},
        {'>', kTileStairs},   {'B', kTileBorder}, {'S', kTileStoneWall}, {'C', kTileCatacombWall},
        {'~', kTileWater},    {'t', kTileTar},    {'M', kTileMetalDoor}, {'@', kTileFloor}};
    return kTypes;
}

// Corridor and door cells don't count, so two rooms joined by a door come out as two regions.
bool isRoomFloor(char c) { return c == '.' || c == '@'; }

// Bounding rectangles, walls included, of the connected floor regions (flood fill, no recursion).
std::vector<Rect> findRooms(const std::vector<std::string>& rows, int32_t originX, int32_t originY) {
    std::vector<std::vector<bool>> seen(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) seen[r].assign(rows[r].size(), false);
    std::vector<Rect> rooms;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (seen[r][c] || !isRoomFloor(rows[r][c])) continue;
            size_t minR = r, maxR = r, minC = c, maxC = c;
            std::vector<std::pair<size_t, size_t>> open{{r, c}};
            seen[r][c] = true;
            while (!open.empty()) {
                auto [cr, cc] = open.back();
                open.pop_back();
                minR = std::min(minR, cr), maxR = std::max(maxR, cr);
                minC = std::min(minC, cc), maxC = std::max(maxC, cc);
                const std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (auto [dr, dc] : steps) {
                    // A step of -1 becomes a huge unsigned value. From row 0 the sum wraps to the
                    // largest size_t, so the upper-bound test below also rejects cells above or
                    // left of the picture.
                    const size_t nr = cr + static_cast<size_t>(dr), nc = cc + static_cast<size_t>(dc);
                    if (nr >= rows.size() || nc >= rows[nr].size() || seen[nr][nc] ||
                        !isRoomFloor(rows[nr][nc]))
                        continue;
                    // Marked when queued, not when taken out, so a cell with several floor
                    // neighbours enters the list once.
                    seen[nr][nc] = true;
                    open.emplace_back(nr, nc);
                }
            }
            // The size is the distance between opposite walls, not a count of cells. Floor in
            // columns 1 to 3 with origin 0 gives x 0 and width 4, which puts the right wall at x +
            // width = 4.
            rooms.emplace_back(originX + static_cast<int32_t>(minC) - 1,
                               originY + static_cast<int32_t>(minR) - 1,
                               static_cast<int32_t>(maxC - minC) + 2, static_cast<int32_t>(maxR - minR) + 2);
        }
    return rooms;
}
}  // namespace

Tile* PutTile(int32_t x, int32_t y, int32_t type, int32_t tileset) {
    return New<Tile>()->New(x, y, type, tileset);
}

Floor DrawFloor(const std::vector<std::string>& rows, int32_t originX, int32_t originY) {
    Floor floor;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const char cell = rows[r][c];
            if (cell == ' ') continue;
            const auto type = typesByChar().find(cell);
            // ADD_FAILURE records the failure without leaving the function, so the next line must
            // skip the cell before the missing entry is read.
            if (type == typesByChar().end()) ADD_FAILURE() << "unknown picture character '" << cell << "'";
            if (type == typesByChar().end()) continue;
            const int32_t x = originX + static_cast<int32_t>(c);
            const int32_t y = originY + static_cast<int32_t>(r);
            PutTile(x, y, type->second);
            if (cell == '@') {
                floor.player = New<TestPlayer>();
                floor.player->x = x;
                floor.player->y = y;
                // Runs after the coordinates are set, so the player already has its cell at this
                // call. The qualified name selects Entity's own version.
                floor.player->Entity::New();
                gameStatics().players[0] = floor.player;
            }
        }
    floor.rooms = findRooms(rows, originX, originY);
    return floor;
}

std::vector<std::string> PictureOf(int32_t x, int32_t y, int32_t w, int32_t h) {
    std::vector<std::string> rows;
    for (int32_t j = y; j < y + h; ++j) {
        std::string row;
        for (int32_t i = x; i < x + w; ++i) {
            const Tile* tile = Level::GetTileAt(i, j);
            char cell = tile ? '?' : ' ';
            // '.' and '@' map to the same tile type. Leaving '@' out makes plain floor read back
            // as '.', and a tile type with no character stays '?'.
            for (const auto& [c, type] : typesByChar())
                if (tile && tile->type == type && c != '@') cell = c;
            const Ref<MobileEntity>& player = gameStatics().players[0];
            // Checked after the tile, so the player hides whatever lies beneath, and shows even on
            // a cell without a tile.
            if (player && player->x == i && player->y == j) cell = '@';
            row += cell;
        }
        rows.push_back(row);
    }
    return rows;
}

void LevelTest::SetUp() { GameInitGlobals(); }
void LevelTest::TearDown() { GameInitGlobals(); }

}  // namespace ossar::test
