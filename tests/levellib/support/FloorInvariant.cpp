#include "levellib/support/FloorInvariant.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace ossar::test {

namespace {

constexpr int16_t kNoTile = -32768;

// Enemies that live inside a wall on purpose.
constexpr int16_t kWallSpider = 318;    // put into dirt and stone walls by the wall-spider step
constexpr int16_t kFortissimole = 504;  // burrowed in the stage of its arena (stage tiles are walls)

// The conga arena turns the cell of King Conga into his throne, a catacomb wall, and in zone 1
// puts a level-2 bat on the king: both stand on the throne on purpose.
constexpr int16_t kKingConga = 924;
constexpr int32_t kThroneX = 0;
constexpr int32_t kThroneY = -17;
// The conga arena puts two of its followers at (d.x - 1, d.y - 13) and (d.x + 1, d.y - 13) from
// two random sides d (d.y clamped to 0 or 1), which can name one cell, (0, -13) or (0, -12): the
// two may share it.
bool CongaFollowersMayShare(int32_t x, int32_t y) { return x == 0 && (y == -13 || y == -12); }

// The run's last floor raises its band onto a stage whose tiles (112 to 114) are walls: the final
// boss, its guards and the prize on the stage stand there on purpose.
constexpr int16_t kFinalBoss = 904;
constexpr int16_t kFinalBossLater = 905;

// Traps that sit in a wall cell on purpose.
constexpr uint8_t kFireTrap = 10;            // fires out of its wall into the room beside it
constexpr uint8_t kDecorativeFireTrap = 13;  // the final floor's stage decoration, set into its walls

// Enemies that wait unseen with collides clear (the hidden kinds: wights, ghasts, wraiths and
// poltergeists): they take no cell from anything until they emerge.
bool IsHiddenKind(int16_t typeId) { return typeId == 115 || typeId == 214 || typeId == 13 || typeId == 726; }

bool IsSolid(int16_t type) { return type >= 100 && type <= 123; }

std::optional<int16_t> TileAt(const TileGridView& grid, int32_t x, int32_t y) {
    if (!grid.cells || x < grid.x || y < grid.y || x >= grid.x + grid.width || y >= grid.y + grid.height)
        return std::nullopt;
    return grid.cells[(x - grid.x) + (y - grid.y) * grid.width].type;
}

bool HasKingConga(const LevelDataView& view) {
    for (int32_t i = 0; i < view.numEnemies; ++i)
        if (view.enemies[i].typeId == kKingConga) return true;
    return false;
}

bool OnCongaThrone(const LevelDataView& view, int32_t x, int32_t y) {
    return x == kThroneX && y == kThroneY && HasKingConga(view);
}

bool HasFinalBoss(const LevelDataView& view) {
    for (int32_t i = 0; i < view.numEnemies; ++i)
        if (view.enemies[i].typeId == kFinalBoss || view.enemies[i].typeId == kFinalBossLater) return true;
    return false;
}

bool OnFinalStage(const LevelDataView& view, int32_t x, int32_t y) {
    const int16_t type = TileTypeAt(view, x, y);
    return type >= 112 && type <= 114 && HasFinalBoss(view);
}

std::string Where(int32_t x, int32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

class FloorCheck {
public:
    explicit FloorCheck(const LevelDataView& view) : view_(view) {}

    // An object that must stand on a floor tile; colliding objects also claim their cell.
    void Stand(const std::string& what, int32_t x, int32_t y, bool inWallOnPurpose, bool collides,
               bool mayShare = false) {
        const int16_t type = TileTypeAt(view_, x, y);
        if (type == kNoTile)
            faults_.push_back(what + " at " + Where(x, y) + " stands where there is no tile");
        else if (IsSolid(type) && !inWallOnPurpose)
            faults_.push_back(what + " at " + Where(x, y) + " stands in a wall of type " +
                              std::to_string(type));
        if (!collides || OnCongaThrone(view_, x, y)) return;
        auto [at, fresh] = claimed_.try_emplace({x, y}, Claim{what, mayShare});
        if (!fresh && !(mayShare && at->second.mayShare))
            faults_.push_back(what + " at " + Where(x, y) + " shares its cell with " + at->second.what);
    }

    std::vector<std::string> Faults() && { return std::move(faults_); }

private:
    const LevelDataView& view_;
    struct Claim {
        std::string what;
        bool mayShare;
    };
    std::map<std::pair<int32_t, int32_t>, Claim> claimed_;
    std::vector<std::string> faults_;
};

}  // namespace

int16_t TileTypeAt(const LevelDataView& view, int32_t x, int32_t y) {
    if (auto type = TileAt(view.mapGrid, x, y)) return *type;
    if (auto type = TileAt(view.specialRoomGrid, x, y)) return *type;
    return kNoTile;
}

std::vector<std::string> FindFloorFaults(const LevelDataView& view) {
    FloorCheck check(view);
    const bool congaArena = HasKingConga(view);
    for (int32_t i = 0; i < view.numEnemies; ++i) {
        const EnemyView& e = view.enemies[i];
        const bool inWall = e.typeId == kWallSpider || e.typeId == kFortissimole ||
                            OnCongaThrone(view, e.x, e.y) || OnFinalStage(view, e.x, e.y);
        check.Stand("enemy " + std::to_string(e.typeId), e.x, e.y, inWall, !IsHiddenKind(e.typeId),
                    congaArena && CongaFollowersMayShare(e.x, e.y));
    }
    for (int32_t i = 0; i < view.numItems; ++i) {
        const ItemView& item = view.items[i];
        const bool container = item.kind != 0;  // chests, crates, gargoyles and trap chests collide
        check.Stand(
            "item " + std::string(item.name ? item.name : "") + " of kind " + std::to_string(item.kind),
            item.x, item.y, OnFinalStage(view, item.x, item.y), container);
    }
    for (int32_t i = 0; i < view.numTraps; ++i) {
        const TrapView& trap = view.traps[i];
        const bool inWall = trap.kind == kFireTrap || trap.kind == kDecorativeFireTrap;
        check.Stand("trap of kind " + std::to_string(trap.kind), trap.x, trap.y, inWall, false);
    }
    for (int32_t i = 0; i < view.numShrines; ++i) {
        const ShrineView& shrine = view.shrines[i];
        check.Stand("shrine of kind " + std::to_string(shrine.kind), shrine.x, shrine.y, false, true);
    }
    return std::move(check).Faults();
}

}  // namespace ossar::test
