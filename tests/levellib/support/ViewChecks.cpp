/*
 * Validates a level view and reduces it to a number for comparison. The fault search stops at the
 * first problem and returns its text; it looks at the two grids before the object lists, and at
 * counts and pointers before it reads any list element. The hash walks the same view in a fixed
 * order and does no checking of its own, so it needs counts that match their arrays.
 */
#include "levellib/support/ViewChecks.h"

#include <cstring>

namespace ossar::test {

namespace {
// Both corners are inclusive.
struct Window {
    int32_t x0, y0, x1, y1;
};

std::string GridFault(const TileGridView& grid, const Window& window, const char* which) {
    const std::string name(which);
    if (grid.width < 0 || grid.height < 0) return name + ": negative size";
    const bool empty = grid.width == 0 || grid.height == 0;
    if (empty) {
        // An empty grid must be zero throughout: width 0 with height 3, or a leftover x, is a
        // fault.
        if (grid.cells || grid.x || grid.y || grid.width || grid.height)
            return name + ": empty grid with numbers";
        return {};
    }
    if (!grid.cells) return name + ": cells missing";
    // The last column is x + width - 1, so x = -100 with width 201 ends at 100 and still fits a
    // window of -100 to 100.
    if (grid.x < window.x0 || grid.y < window.y0 || grid.x + grid.width - 1 > window.x1 ||
        grid.y + grid.height - 1 > window.y1)
        return name + ": outside its window";
    for (int32_t i = 0; i < grid.width * grid.height; ++i) {
        const TileCellView& cell = grid.cells[i];
        if (cell.flags & 0x04) return name + ": flag bit 2 set";
        // INT16_MIN marks a position without a tile, which must carry neither tileset nor flags.
        if (cell.type == INT16_MIN && (cell.tileset || cell.flags)) return name + ": missing tile with data";
    }
    return {};
}

// A null pointer goes with count 0 and no other; a negative count fails before the pointer
// matters.
template <class T>
bool CountAgrees(const T* pointer, int32_t count) {
    return count >= 0 && (count == 0) == (pointer == nullptr);
}

// Every comma-separated part of a holder's name is an item of the game data or "no_item".
bool NameKnown(std::string_view name, const KnownItem& known) {
    // Cuts one part off the front per round. An empty name, or a trailing comma, leaves an empty
    // part that is looked up like the others.
    while (true) {
        const size_t comma = name.find(',');
        const std::string_view part = name.substr(0, comma);
        if (part != "no_item" && !known(part)) return false;
        if (comma == std::string_view::npos) return true;
        name.remove_prefix(comma + 1);
    }
}

std::string ListFault(const LevelDataView& view, const KnownItem& known) {
    if (!CountAgrees(view.enemies, view.numEnemies)) return "enemies: count and pointer disagree";
    if (!CountAgrees(view.items, view.numItems)) return "items: count and pointer disagree";
    if (!CountAgrees(view.traps, view.numTraps)) return "traps: count and pointer disagree";
    if (!CountAgrees(view.shrines, view.numShrines)) return "shrines: count and pointer disagree";
    if (!CountAgrees(view.itemCounts, view.numItemCounts)) return "item counts: count and pointer disagree";
    for (int32_t i = 0; i < view.numItems; ++i) {
        const char* name = view.items[i].name;
        if (!name) return "item " + std::to_string(i) + ": no name";
        if (!NameKnown(name, known)) return "item " + std::to_string(i) + ": unknown name " + name;
    }
    for (int32_t i = 0; i < view.numItemCounts; ++i)
        if (!view.itemCounts[i].name) return "item count " + std::to_string(i) + ": no name";
    return {};
}

class Hasher {
public:
    // The hash carries over from call to call, so the order of the calls is part of the result.
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
    }
    // Takes the raw bytes of v; a pointer inside it would count as an address, not as what it
    // points at.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    // The terminator is hashed too, which keeps "ab" then "c" apart from "a" then "bc". A null
    // text adds nothing.
    void text(const char* s) {
        if (s) bytes(s, std::strlen(s) + 1);
    }
    uint64_t result() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

void HashGrid(Hasher& h, const TileGridView& grid) {
    h.value(grid.x);
    h.value(grid.y);
    h.value(grid.width);
    h.value(grid.height);
    if (grid.cells) h.bytes(grid.cells, sizeof(TileCellView) * static_cast<size_t>(grid.width * grid.height));
}
}  // namespace

std::string FindViewFault(const LevelDataView& view, const KnownItem& known) {
    if (auto fault = GridFault(view.mapGrid, {-100, -100, 100, 100}, "map grid"); !fault.empty())
        return fault;
    // This window spans 51 cells each way, from -225 to -175.
    if (auto fault = GridFault(view.specialRoomGrid, {-225, -225, -175, -175}, "special-room grid");
        !fault.empty())
        return fault;
    return ListFault(view, known);
}

// Width alone is enough for the grids, because a well-formed empty grid has height 0 as well. The
// item counts are not consulted.
bool IsEmptyView(const LevelDataView& view) {
    return view.mapGrid.width == 0 && view.specialRoomGrid.width == 0 && view.numEnemies == 0 &&
           view.numItems == 0 && view.numTraps == 0 && view.numShrines == 0;
}

uint64_t HashView(const LevelDataView& view) {
    Hasher h;
    HashGrid(h, view.mapGrid);
    HashGrid(h, view.specialRoomGrid);
    for (int32_t i = 0; i < view.numEnemies; ++i) h.value(view.enemies[i]);
    for (int32_t i = 0; i < view.numItems; ++i) {
        // Items go in field by field because the name is a pointer: its text must count, not its
        // address.
        const ItemView& item = view.items[i];
        h.value(item.x);
        h.value(item.y);
        h.text(item.name);
        h.value(item.price);
        h.value(item.doubleDiamondPrice);
        h.value(item.amount);
        h.value(item.flagA);
        h.value(item.flagB);
        h.value(item.kind);
    }
    for (int32_t i = 0; i < view.numTraps; ++i) h.value(view.traps[i]);
    for (int32_t i = 0; i < view.numShrines; ++i) {
        h.value(view.shrines[i].x);
        h.value(view.shrines[i].y);
        h.value(view.shrines[i].kind);
    }
    h.value(view.bossNumber);
    for (int32_t i = 0; i < view.numItemCounts; ++i) {
        h.text(view.itemCounts[i].name);
        h.value(view.itemCounts[i].count);
    }
    h.value(view.carriedEnemies);
    h.value(view.bossesFought);
    h.value(view.shrinesSeen);
    h.value(view.altShopPlaced);
    return h.result();
}

}  // namespace ossar::test
