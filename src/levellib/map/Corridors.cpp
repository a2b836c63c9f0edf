#include "levellib/map/Corridors.h"

#include "levellib/map/Level.h"
#include "levellib/map/PendingTile.h"

namespace ossar {

namespace {
// A tile of any type but -1 in the tile map; pending tiles are not seen.
bool blocked(const TileMap& map, int32_t x, int32_t y) {
    const Tile* tile = map.Get(x, y);
    return tile && tile->type != kTileNone;
}

// Pending corridor floor and dirt walls by their types' plans, looked up once per carving: a
// carving makes a handful of tiles, and most of a floor's pending tiles are corridor tiles.
class PendingCorridorTiles {
public:
    PendingCorridorTiles(LevelState& state, bool used) : state_(state) {
        if (!used || randomState().observer) return;
        floor_ = state_.pendingTiles.KnownPlan(kTileCorridor);
        dirt_ = state_.pendingTiles.KnownPlan(kTileCorridorDirt);
    }

    // Tile::NewPending(x, y, type, -1) for corridor floor or corridor dirt.
    void Make(int32_t x, int32_t y, int32_t type) {
        if (const ImageDrawPlan* plan = type == kTileCorridor ? floor_ : dirt_) {
            NewPendingByPlan(state_, x, y, type, *plan);
        } else {
            Tile::NewPending(x, y, type, -1);
        }
    }

private:
    LevelState& state_;
    const ImageDrawPlan* floor_ = nullptr;
    const ImageDrawPlan* dirt_ = nullptr;
};

// The tiles of one carving, pending or made at once.
class Carver {
public:
    Carver(LevelState& state, bool pending)
        : map_(state.tileMap), pending_(pending), pendingTiles_(state, pending) {}

    void Cell(int32_t x, int32_t y, bool alongX, bool noSideWalls, int32_t kind, bool wide) {
        if (Level::IsSealedRoomKind(kind)) {
            makeTile(x, y, kTileCorridorDirt);
        } else {
            makeTile(x, y, kTileCorridor);
            if (wide) alongX ? makeTile(x, y + 1, kTileCorridor) : makeTile(x + 1, y, kTileCorridor);
        }
        if (noSideWalls) return;
        const int32_t far = wide ? 2 : 1;
        if (alongX) {
            sideWall(x, y - 1);
            sideWall(x, y + far);
        } else {
            sideWall(x - 1, y);
            sideWall(x + far, y);
        }
    }

private:
    // Inline: corridor digging makes its pending tiles by the hundred thousand per floor.
    void makeTile(int32_t x, int32_t y, int32_t type) {
        if (pending_) {
            pendingTiles_.Make(x, y, type);
        } else {
            makeNow(x, y, type);
        }
    }
    [[gnu::noinline]] static void makeNow(int32_t x, int32_t y, int32_t type) {
        New<Tile>()->New(x, y, type, -1);
    }
    void sideWall(int32_t x, int32_t y) {
        const Tile* tile = map_.Get(x, y);
        if (!tile || !tile->IsFloor()) makeTile(x, y, kTileCorridorDirt);
    }

    const TileMap& map_;
    bool pending_;
    PendingCorridorTiles pendingTiles_;
};

bool carve(int32_t dx, int32_t dy, bool alongX, bool pending, bool first, int32_t kind, bool wide,
           int32_t count) {
    LevelState& state = levelState();
    Carver carver(state, pending);
    // The cursor moves in a local and is stored once, when the carving ends.
    Point at = state.corridorCursor;
    bool open = true;
    for (int32_t i = 0;;) {
        carver.Cell(at.x, at.y, alongX, first, kind, wide);
        at = Point(at.x + dx, at.y + dy);
        if (++i == count) break;
        if (!first) {
            const Point across = alongX ? Point(at.x, at.y + 1) : Point(at.x + 1, at.y);
            // An occupied cell stops the corridor (the game's log line for it is not kept).
            open =
                !blocked(state.tileMap, at.x, at.y) && !(wide && blocked(state.tileMap, across.x, across.y));
            if (!open) break;
        }
        first = false;
    }
    state.corridorCursor = at;
    return open;
}
}  // namespace

void CarveCorridorCell(int32_t x, int32_t y, bool alongX, bool pending, bool noSideWalls, int32_t kind,
                       bool wide) {
    Carver(levelState(), pending).Cell(x, y, alongX, noSideWalls, kind, wide);
}

bool CarveCorridorSegment(int32_t dx, int32_t dy, bool alongX, bool pending, bool first, int32_t kind,
                          bool wide) {
    const int32_t count = Level::IsSealedRoomKind(kind) ? 1 : 2;
    return carve(dx, dy, alongX, pending, first, kind, wide, count);
}

bool CarvePendingCorridorSegment(int32_t dx, int32_t dy, bool alongX, bool first, bool wide) {
    return carve(dx, dy, alongX, true, first, 0, wide, 2);
}

}  // namespace ossar
