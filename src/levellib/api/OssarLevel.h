/* libossarlevel: generates the floors of a run on a worker thread.
 *
 * A caller copies nothing back: OssarLevel_generateLevel copies the request and returns a slot
 * number at once; OssarLevel_getLevelData answers NULL until the slot's level is ready, then the
 * same view until OssarLevel_freeLevel gives the slot back. Every text and array of a view stays
 * valid and unchanged until then. Errors are printed as "OssarLevel error" lines.
 *
 * Records use fixed-width types; padding members stand where the 32-bit layout has padding.
 * The declarations between the ffi markers are plain C that LuaJIT's ffi.cdef reads as is. */
#ifndef OSSARLEVEL_H
#define OSSARLEVEL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The longest game-data text that OssarLevel_init takes, in bytes: 4 MiB. */
#define OSSARLEVEL_MAX_GAME_DATA_BYTES 4194304

/* ffi-begin */
typedef struct ItemCountPair {
    const char* name;
    int8_t count;
    uint8_t padding[3];
} ItemCountPair;

typedef struct OssarLevel_GenerationParameters {
    /* The run's seed as text. An empty text gives seed 0: every request with it builds the same
     * floors, so pass a varied text for varied runs. */
    const char* seedText;
    /* zone 1 to 5, floor 1 to 4 (4 is the zone's boss floor). Other values are not refused: 0 or
     * below gives zone 1 floor 1, floor 5 the next zone's floor 1 (or the run's last floor where
     * the run ends there), zone 6 and above zone 1 floor 1's tiles with nothing on them. */
    int8_t zone;
    int8_t floor;
    /* 0: the run's boss. 1 to 5 and 9 build those bosses' arenas on a boss floor; any other
     * number an empty room without a boss. */
    int8_t forcedBoss;
    uint8_t padding0;
    uint8_t upgradeEnemies;
    uint8_t twoMinibossesPerExit;
    uint8_t zoneBuilderOption;
    uint8_t minibossVariantA;
    uint8_t minibossVariantB;
    uint8_t padding1[3];
    int32_t runFlags;
    uint8_t shopkeeperDead;
    uint8_t padding2[3];
    int32_t ghostDepth;
    int32_t ghostFloor;
    int16_t startEnemies[4];
    const ItemCountPair* itemCounts;
    int32_t numItemCounts;
    int16_t carriedEnemies[4];
    uint8_t bossesFought[4];
    uint8_t shrinesSeen[16];
    uint8_t altShopPlaced;
    uint8_t padding3[3];
} OssarLevel_GenerationParameters;

typedef struct TileCellView {
    int16_t type; /* -32768: no tile */
    uint8_t tileset;
    /* bit 0: a torch on the wall; bit 1: a cracked wall; bits 3 to 6, on zone 5's wired floors and
     * doors only: the wire runs on towards x + 1, y + 1, x - 1, y - 1. */
    uint8_t flags;
} TileCellView;

typedef struct TileGridView {
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    const TileCellView* cells;
} TileGridView;

typedef struct EnemyView {
    int16_t x;
    int16_t y;
    int16_t typeId;
    uint8_t beatCountdown;
    uint8_t lord;
    uint8_t facing;
    uint8_t padding;
} EnemyView;

typedef struct ItemView {
    int16_t x;
    int16_t y;
    const char* name;
    int32_t price;
    int32_t doubleDiamondPrice;
    int32_t amount;
    uint8_t flagA;
    uint8_t flagB;
    uint8_t kind;
    uint8_t padding;
} ItemView;

typedef struct TrapView {
    int16_t x;
    int16_t y;
    uint8_t kind;
    uint8_t detail;
} TrapView;

typedef struct ShrineView {
    int16_t x;
    int16_t y;
    uint8_t kind;
    uint8_t padding;
} ShrineView;

/* Objects carry map positions. Most stand on a cell of mapGrid of their own that is not a wall;
 * some stand in the special rooms, outside mapGrid, so check a grid's bounds before its cell
 * formula cells[(y - grid.y) * grid.width + (x - grid.x)]. On purpose, wall spiders (318) stand
 * in walls, fire traps (kinds 10, 13) sit in walls, the final floor's boss (904) and band stand
 * on its stage tiles 112 to 114, King Conga (924) on his throne with a bat on him, the hidden
 * kinds (13, 115, 214, 726) take no cell, and an enemy may stand on a trap or a pickup. */
typedef struct LevelDataView {
    TileGridView mapGrid;
    /* The special rooms' tiles, apart from the floor (within -225 to -175 on both axes); cells is
     * NULL and the size 0 when the floor has none. */
    TileGridView specialRoomGrid;
    const EnemyView* enemies;
    int32_t numEnemies;
    const ItemView* items;
    int32_t numItems;
    const TrapView* traps;
    int32_t numTraps;
    const ShrineView* shrines;
    int32_t numShrines;
    uint8_t bossNumber;
    uint8_t padding0[3];
    const ItemCountPair* itemCounts;
    int32_t numItemCounts;
    int16_t carriedEnemies[4];
    uint8_t bossesFought[4];
    uint8_t shrinesSeen[16];
    uint8_t altShopPlaced;
    uint8_t padding1[3];
} LevelDataView;

/* Takes the game's data as the text of its XML document (root element bonewaltzer), not as a
 * file name: read the file and pass its contents. The same text again changes nothing. A text
 * longer than OSSARLEVEL_MAX_GAME_DATA_BYTES (the terminating zero not counted), one that does not
 * parse, or one whose root element is not bonewaltzer is refused with an "OssarLevel error" line:
 * the game data given before stays, and until some text has been taken every level is empty. */
void OssarLevel_init(const char* gameDataXml);
void OssarLevel_cleanUp(void);
/* Fills the record with the defaults of a run's first floor, except the seed text: that stays
 * NULL, and OssarLevel_generateLevel refuses a record without one, so set it before asking. */
void OssarLevel_makeDefaultParameters(OssarLevel_GenerationParameters* parameters);
int OssarLevel_generateLevel(const OssarLevel_GenerationParameters* parameters);
const LevelDataView* OssarLevel_getLevelData(int slot);
void OssarLevel_freeLevel(int slot);
/* ffi-end */

#ifdef __cplusplus
}
#endif

#endif /* OSSARLEVEL_H */
