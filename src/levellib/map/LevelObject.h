// The description of a given level: its tiles, traps, enemies, items, chests, crates and shrines.
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/runtime/Text.h"

namespace ossar {

class LevelObject {
public:
    struct TileEntry {
        int32_t x, y, type, tileset;
        bool cracked, torch;
    };
    struct TrapEntry {
        int32_t kind, x, y, extra;
    };
    struct EnemyEntry {
        int32_t x, y, typeId, value;
        bool lord;
    };
    struct ItemEntry {
        float price;
        int32_t saleMode, x, y;
        String name;
        bool flag;
    };
    struct ChestEntry {
        int32_t saleMode, x, y;
        String contents;
        uint8_t colour;
        int32_t value;
        bool flag;
    };
    struct CrateEntry {
        int32_t x, y, type;
        String contents;
    };
    struct ShrineEntry {
        int32_t x, y, kind;
    };

    // Places the description's contents on the (freshly cleared) map.
    static void BuildMap(const LevelObject& level);

    // -1 none; any other value makes the request a boss floor.
    int32_t bossBattle = -1;
    std::vector<TileEntry> tiles;
    std::vector<TrapEntry> traps;
    std::vector<EnemyEntry> enemies;
    std::vector<ItemEntry> items;
    std::vector<ChestEntry> chests;
    std::vector<CrateEntry> crates;
    std::vector<ShrineEntry> shrines;
};

}  // namespace ossar
