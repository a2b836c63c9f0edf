#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "levellib/map/TileMap.h"
#include "levellib/tiles/Tile.h"

namespace ossar {
namespace {

using Cell = std::pair<int32_t, int32_t>;
using Cells = std::vector<Cell>;
// The tile map's order: ascending x, then ascending y.
using Reference = std::map<Cell, Tile*>;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The map against a plain ordered map of the same cells: lookups (of every stored cell and of
// cells beside them, tiles and types), the walk, the first match, the column layout and the counts.
void expectAsReference(const TileMap& map, const Reference& expected) {
    ASSERT_EQ(map.TileCount(), static_cast<int32_t>(expected.size()));
    ASSERT_EQ(map.IsEmpty(), expected.empty());
    ASSERT_TRUE(map.EveryTileOnItsCell());
    for (const auto& [cell, tile] : expected) {
        ASSERT_EQ(map.Get(cell.first, cell.second), tile) << cell.first << "," << cell.second;
        ASSERT_EQ(map.TypeAt(cell.first, cell.second), tile->type) << cell.first << "," << cell.second;
        for (const auto& [dx, dy] : {Cell{1, 0}, Cell{0, 1}, Cell{-1, 0}, Cell{0, -1}}) {
            const Cell beside{
                static_cast<int32_t>(static_cast<uint32_t>(cell.first) + static_cast<uint32_t>(dx)),
                static_cast<int32_t>(static_cast<uint32_t>(cell.second) + static_cast<uint32_t>(dy))};
            const auto found = expected.find(beside);
            ASSERT_EQ(map.Get(beside.first, beside.second), found == expected.end() ? nullptr : found->second)
                << beside.first << "," << beside.second;
            ASSERT_EQ(map.TypeAt(beside.first, beside.second),
                      found == expected.end() ? TileMap::kNoType : found->second->type);
        }
    }
    std::vector<Tile*> walked;
    map.ForEach([&walked](const Ref<Tile>& tile) { walked.push_back(tile.get()); });
    std::vector<Tile*> inOrder;
    for (const auto& [cell, tile] : expected) inOrder.push_back(tile);
    ASSERT_EQ(walked, inOrder);
    std::vector<Tile*> walkedInPlace;
    map.ForEachInPlace([&walkedInPlace](Tile& tile) { walkedInPlace.push_back(&tile); });
    ASSERT_EQ(walkedInPlace, inOrder);

    std::vector<Tile*> laidOut;
    std::vector<int32_t> columnHeights;
    int32_t lastX = 0;
    for (const auto& [cell, tile] : expected) {
        if (columnHeights.empty() || cell.first != lastX) columnHeights.push_back(0);
        ++columnHeights.back();
        lastX = cell.first;
    }
    ASSERT_EQ(map.ColumnCount(), static_cast<int32_t>(columnHeights.size()));
    for (int32_t c = 0; c < map.ColumnCount(); ++c) {
        ASSERT_EQ(map.RowCount(c), columnHeights[static_cast<size_t>(c)]) << c;
        for (int32_t r = 0; r < map.RowCount(c); ++r) laidOut.push_back(const_cast<Tile*>(&map.TileAt(c, r)));
    }
    ASSERT_EQ(laidOut, inOrder);

    if (inOrder.size() > 2) {
        Tile* const third = inOrder[2];
        int32_t tested = 0;
        EXPECT_EQ(map.FindFirst([&](const Tile& tile) {
            ++tested;
            return &tile == third;
        }),
                  third);
        EXPECT_EQ(tested, 3);  // the first match ends the walk
    }
    EXPECT_EQ(map.FindFirst([](const Tile&) { return false; }), nullptr);
}

// A new tile standing at (x, y), of the type.
Ref<Tile> tileAt(int32_t x, int32_t y, int32_t type) {
    Ref<Tile> tile = New<Tile>();
    tile->x = x;
    tile->y = y;
    tile->type = type;
    return tile;
}

// Sets every cell to a new tile, each of another type; each cell's latest tile stays.
void setAll(TileMap& map, Reference& expected, std::vector<Ref<Tile>>& kept, const Cells& cells) {
    for (const auto& [x, y] : cells) {
        kept.push_back(tileAt(x, y, static_cast<int32_t>(kept.size() % 130)));
        map.Set(x, y, kept.back());
        expected[{x, y}] = kept.back().get();
    }
}

// A scattered floor: columns gained in any order, cells added above, below and between, one far
// cell and the extreme coordinates, repeated cells.
Cells scatteredCells() {
    Cells cells;
    uint32_t state = 12345;
    for (int32_t i = 0; i < 600; ++i) {
        state = state * 1103515245u + 12345u;
        const auto x = static_cast<int32_t>((state >> 16) % 37) - 18;
        state = state * 1103515245u + 12345u;
        const auto y = static_cast<int32_t>((state >> 16) % 41) - 20;
        cells.emplace_back(x, y);
    }
    for (const Cell& edge : {Cell{-201, -201}, Cell{kMin, kMin}, Cell{kMax, kMax}, Cell{kMin, kMax},
                             Cell{kMax, kMin}, Cell{0, kMin}, Cell{0, kMax}, Cell{-1, -1}, Cell{-201, -201}})
        cells.push_back(edge);
    // Both sides of each edge of the dense window around the origin (-64 to 63).
    for (const Cell& edge : {Cell{-64, -64}, Cell{-65, -64}, Cell{-64, -65}, Cell{63, 63}, Cell{64, 63},
                             Cell{63, 64}, Cell{-65, 63}, Cell{63, -65}, Cell{64, -64}, Cell{-64, 64}})
        cells.push_back(edge);
    return cells;
}

TEST(TileMapTest, CellsAreStoredAndWalkedAsAnOrderedMapHoldsThem) {
    TileMap map;
    Reference expected;
    std::vector<Ref<Tile>> kept;
    expectAsReference(map, expected);
    const Cells cells = scatteredCells();
    setAll(map, expected, kept, Cells(cells.begin(), cells.begin() + 300));
    expectAsReference(map, expected);
    setAll(map, expected, kept, Cells(cells.begin() + 300, cells.end()));  // more cells, some replaced
    expectAsReference(map, expected);
}

// Cells of one tall column, inside the window and outside it, added in an order that puts each new
// cell first, last, between the others or alternately at both ends.
TEST(TileMapTest, ATallColumnKeepsItsCellsInOrderWhereverEachIsAdded) {
    constexpr int32_t kHeight = 70;
    const std::vector<std::pair<const char*, int32_t (*)(int32_t)>> orders = {
        {"descending", [](int32_t i) { return kHeight - 1 - i; }},
        {"ascending", [](int32_t i) { return i; }},
        {"outside in", [](int32_t i) { return i % 2 == 0 ? i / 2 : kHeight - 1 - i / 2; }},
        {"inside out", [](int32_t i) { return i % 2 == 0 ? kHeight / 2 + i / 2 : kHeight / 2 - 1 - i / 2; }},
        {"strided", [](int32_t i) { return (i * 29) % kHeight; }},
    };
    for (const auto& [name, yOf] : orders) {
        for (const int32_t x : {5, 300}) {
            SCOPED_TRACE(testing::Message() << name << " at x " << x);
            TileMap map;
            Reference expected;
            std::vector<Ref<Tile>> kept;
            Cells cells;
            for (int32_t i = 0; i < kHeight; ++i) cells.emplace_back(x, yOf(i) - 30);
            setAll(map, expected, kept, cells);
            expectAsReference(map, expected);
        }
    }
}

TEST(TileMapTest, ClearedMapsForgetEveryCellAndFillAgain) {
    TileMap map;
    std::vector<Ref<Tile>> kept;
    const Cells cells = scatteredCells();
    // A large floor, a small one, an empty one, then the large one again on the kept storage.
    for (const size_t count : {cells.size(), size_t{7}, size_t{0}, cells.size()}) {
        Reference expected;
        setAll(map, expected, kept, Cells(cells.end() - static_cast<std::ptrdiff_t>(count), cells.end()));
        expectAsReference(map, expected);
        map.Clear();
        expectAsReference(map, Reference{});
        for (const auto& [x, y] : cells) ASSERT_EQ(map.Get(x, y), nullptr) << x << "," << y;
    }
}

TEST(TileMapTest, ReplacedTilesAreReleasedAndTheWalkSeesTheNewOnes) {
    // Inside the dense window, on its edge and outside it.
    for (const Cell& at : {Cell{2, 3}, Cell{63, -64}, Cell{-200, -200}, Cell{64, 0}}) {
        SCOPED_TRACE(testing::Message() << at.first << "," << at.second);
        TileMap map;
        Ref<Tile> first = New<Tile>();
        const WeakRef<Tile> firstWatch = first;
        map.Set(at.first, at.second, std::move(first));
        map.Set(at.first, at.second + 1, New<Tile>());
        const Ref<Tile> second = New<Tile>();
        map.Set(at.first, at.second, second);
        EXPECT_TRUE(firstWatch.expired());
        EXPECT_EQ(map.TileCount(), 2);
        EXPECT_EQ(map.Get(at.first, at.second), second.get());
        EXPECT_EQ(&map.TileAt(0, 0), second.get());
        // A cell that holds no tile is still a cell: filling it replaces, it adds nothing.
        map.Set(at.first, at.second, nullptr);
        EXPECT_EQ(map.Get(at.first, at.second), nullptr);
        map.Set(at.first, at.second, second);
        EXPECT_EQ(map.TileCount(), 2);
        EXPECT_EQ(map.RowCount(0), 2);
        map.Clear();
        EXPECT_EQ(second.use_count(), 1);
        EXPECT_EQ(map.Get(at.first, at.second), nullptr);
    }
}

// Clearing releases every tile that the map alone holds, with the images they alone hold, and
// leaves a tile or an image held elsewhere alive; cells without a tile among them change nothing.
TEST(TileMapTest, ClearReleasesWhatOnlyTheMapHolds) {
    TileMap map;
    std::vector<WeakRef<Tile>> tiles;
    std::vector<WeakRef<Sprite>> images;
    const Ref<Tile> heldTile = New<Tile>();
    const Ref<Sprite> heldImage = Sprite::New(u"held.png");
    for (int32_t i = 0; i < 60; ++i) {
        const int32_t x = i % 7 - 3;
        const int32_t y = i / 7 + (i % 2 == 0 ? 0 : 100);  // inside and outside the dense window
        if (i % 11 == 5) {
            map.Set(x, y, nullptr);
            continue;
        }
        Ref<Tile> tile = i == 30 ? heldTile : New<Tile>();
        if (i % 3 != 0) tile->image = i == 20 ? heldImage : Sprite::New(u"image.png");
        tiles.push_back(tile);
        if (tile->image) images.push_back(tile->image);
        map.Set(x, y, std::move(tile));
    }
    map.Clear();
    EXPECT_TRUE(map.IsEmpty());
    for (const WeakRef<Tile>& tile : tiles) EXPECT_EQ(tile.expired(), tile.lock() != heldTile);
    for (const WeakRef<Sprite>& image : images) EXPECT_EQ(image.expired(), image.lock() != heldImage);
    EXPECT_EQ(heldTile.use_count(), 1);
    EXPECT_EQ(heldImage.use_count(), 1);
}

// Cells added while a walk runs: those after the walk's place in map order are visited, those
// before are not, as an ordered map's walk does; the walk goes on from the cell it was on even
// when the storage moved.
TEST(TileMapTest, CellsAddedDuringAWalkAreVisitedWhenTheyLieAhead) {
    struct Case {
        const char* name;
        Cell at;
        Cells added;
    };
    const std::vector<Case> cases = {
        {"same column, below and above", {1, 1}, {{1, 5}, {1, -5}}},
        {"new columns left and right", {1, 1}, {{-3, 0}, {4, 0}, {9, 9}}},
        {"at the last cell", {3, 2}, {{3, 3}, {5, -1}, {0, 7}}},
        {"at the first cell", {0, 0}, {{0, -1}, {0, 1}, {-1, 5}}},
        {"many, moving every column", {2, 0}, {{-9, 0}, {-8, 0}, {-7, 0}, {-6, 0}, {2, -9}, {2, 9}, {7, 0}}},
    };
    const Cells floor = {{0, 0}, {0, 2}, {1, 1}, {2, 0}, {2, 2}, {3, 2}};
    for (const Case& c : cases) {
        TileMap map;
        std::map<Cell, Ref<Tile>> reference;
        std::map<const Tile*, Cell> where;
        for (const auto& [x, y] : floor) {
            const Ref<Tile> tile = New<Tile>();
            where[tile.get()] = {x, y};
            map.Set(x, y, tile);
            reference[{x, y}] = nullptr;
        }
        Cells visited;
        std::vector<Ref<Tile>> added;
        map.ForEach([&](const Ref<Tile>& tile) {
            const Cell cell = where.at(tile.get());
            visited.push_back(cell);
            if (cell != c.at) return;
            for (const auto& [x, y] : c.added) {
                added.push_back(New<Tile>());
                where[added.back().get()] = {x, y};
                map.Set(x, y, added.back());
            }
        });
        Cells expected;
        for (auto it = reference.begin(); it != reference.end(); ++it) {
            expected.push_back(it->first);
            if (it->first == c.at)
                for (const Cell& cell : c.added) reference.try_emplace(cell);
        }
        EXPECT_EQ(visited, expected) << c.name;
        EXPECT_EQ(map.TileCount(), static_cast<int32_t>(reference.size())) << c.name;
    }
}

TEST(TileMapTest, KeptTypesFollowStoresAndChangesInPlaceOfTheStoredTile) {
    // Inside the dense window and outside it.
    for (const Cell& at : {Cell{3, -5}, Cell{1000, -1000}}) {
        SCOPED_TRACE(testing::Message() << at.first << "," << at.second);
        const auto [x, y] = at;
        TileMap map;
        const Ref<Tile> first = tileAt(x, y, kTileDirtWall);
        map.Set(x, y, first);
        first->type = kTileStoneWall;
        EXPECT_EQ(map.TypeAt(x, y), kTileDirtWall);  // not told yet
        map.TypeChanged(*first);
        EXPECT_EQ(map.TypeAt(x, y), kTileStoneWall);

        // A tile off its cell, then replaced by one on it.
        map.Set(x, y + 1, tileAt(x, y + 7, kTileFloor));
        EXPECT_FALSE(map.EveryTileOnItsCell());
        EXPECT_EQ(map.TypeAt(x, y + 1), kTileFloor);
        map.Set(x, y + 1, tileAt(x, y + 1, kTileBorder));
        EXPECT_TRUE(map.EveryTileOnItsCell());
        EXPECT_EQ(map.TypeAt(x, y + 1), kTileBorder);

        // A replaced tile's change is not the cell's.
        map.Set(x, y, tileAt(x, y, kTileDoor));
        first->type = kTileCatacombWall;
        map.TypeChanged(*first);
        EXPECT_EQ(map.TypeAt(x, y), kTileDoor);

        map.Set(x + 1, y, tileAt(x, y, kTileFloor));
        map.Clear();
        EXPECT_TRUE(map.EveryTileOnItsCell());
        EXPECT_EQ(map.TypeAt(x, y), TileMap::kNoType);
        EXPECT_EQ(map.TypeAt(x, y + 1), TileMap::kNoType);
    }
}

}  // namespace
}  // namespace ossar
