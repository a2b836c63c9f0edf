// Byte offsets and sizes of the C records in the 32-bit build that scripts bind to. The checks
// hold trivially elsewhere; the build also compiles this header with -m32.
#ifndef OSSARLEVEL_LAYOUT_H
#define OSSARLEVEL_LAYOUT_H

#include <cstddef>

#include "levellib/api/OssarLevel.h"

// On a 64-bit build the first operand is true and the offset is not compared. With four-byte
// pointers the offset must match exactly, and the message names the record and field that moved.
#define OSSAR_LAYOUT32(type, field, offset) \
    static_assert(sizeof(void*) != 4 || offsetof(type, field) == (offset), #type "." #field)
// The size is checked as well as the offsets because scripts step through arrays by it, and
// because a field added after the last checked one can leave all the offsets unchanged.
#define OSSAR_SIZE32(type, size) static_assert(sizeof(void*) != 4 || sizeof(type) == (size), "sizeof " #type)

OSSAR_SIZE32(ItemCountPair, 8);
OSSAR_LAYOUT32(ItemCountPair, name, 0);
OSSAR_LAYOUT32(ItemCountPair, count, 4);

// The last checked field starts at 76, so the record closes four bytes later at 80.
OSSAR_SIZE32(OssarLevel_GenerationParameters, 80);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, seedText, 0);
// zone and floor take one byte each: floor follows at 5 and forcedBoss at 6.
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, zone, 4);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, floor, 5);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, forcedBoss, 6);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, upgradeEnemies, 8);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, twoMinibossesPerExit, 9);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, zoneBuilderOption, 10);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, minibossVariantA, 11);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, minibossVariantB, 12);
// Starts on a four-byte boundary, so the bytes between minibossVariantB at 12 and this field
// include padding that a binding has to reproduce.
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, runFlags, 16);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, shopkeeperDead, 20);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, ghostDepth, 24);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, ghostFloor, 28);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, startEnemies, 32);
// The address of the pairs and their number are neighbours at 40 and 44. From here to
// altShopPlaced the fields have the same spacing as in LevelDataView, where the block starts at
// 60: carriedEnemies is 8 bytes in, bossesFought 16, shrinesSeen 20 and altShopPlaced 36.
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, itemCounts, 40);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, numItemCounts, 44);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, carriedEnemies, 48);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, bossesFought, 56);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, shrinesSeen, 60);
OSSAR_LAYOUT32(OssarLevel_GenerationParameters, altShopPlaced, 76);

// Cells are packed to four bytes, so cell i of a grid lies 4 * i bytes after the first.
OSSAR_SIZE32(TileCellView, 4);
OSSAR_LAYOUT32(TileCellView, type, 0);
OSSAR_LAYOUT32(TileCellView, tileset, 2);
OSSAR_LAYOUT32(TileCellView, flags, 3);

OSSAR_SIZE32(TileGridView, 12);
OSSAR_LAYOUT32(TileGridView, x, 0);
OSSAR_LAYOUT32(TileGridView, y, 2);
OSSAR_LAYOUT32(TileGridView, width, 4);
OSSAR_LAYOUT32(TileGridView, height, 6);
// Four two-byte fields fill bytes 0 to 7, which puts cells at 8 without padding.
OSSAR_LAYOUT32(TileGridView, cells, 8);

// Ten bytes is not a multiple of four, so consecutive enemies are not four-byte aligned; a binding
// that rounds the size up to 12 would misread the second one.
OSSAR_SIZE32(EnemyView, 10);
OSSAR_LAYOUT32(EnemyView, x, 0);
OSSAR_LAYOUT32(EnemyView, y, 2);
OSSAR_LAYOUT32(EnemyView, typeId, 4);
OSSAR_LAYOUT32(EnemyView, beatCountdown, 6);
OSSAR_LAYOUT32(EnemyView, lord, 7);
OSSAR_LAYOUT32(EnemyView, facing, 8);

OSSAR_SIZE32(ItemView, 24);
OSSAR_LAYOUT32(ItemView, x, 0);
OSSAR_LAYOUT32(ItemView, y, 2);
OSSAR_LAYOUT32(ItemView, name, 4);
OSSAR_LAYOUT32(ItemView, price, 8);
OSSAR_LAYOUT32(ItemView, doubleDiamondPrice, 12);
OSSAR_LAYOUT32(ItemView, amount, 16);
OSSAR_LAYOUT32(ItemView, flagA, 20);
OSSAR_LAYOUT32(ItemView, flagB, 21);
// kind ends the record; the size of 24 keeps the four-byte fields of the next item aligned.
OSSAR_LAYOUT32(ItemView, kind, 22);

OSSAR_SIZE32(TrapView, 6);
OSSAR_LAYOUT32(TrapView, kind, 4);
OSSAR_LAYOUT32(TrapView, detail, 5);

OSSAR_SIZE32(ShrineView, 6);
OSSAR_LAYOUT32(ShrineView, kind, 4);

OSSAR_SIZE32(LevelDataView, 100);
OSSAR_LAYOUT32(LevelDataView, mapGrid, 0);
// Grids are embedded, not pointed to: two of 12 bytes each put enemies at 24.
OSSAR_LAYOUT32(LevelDataView, specialRoomGrid, 12);
OSSAR_LAYOUT32(LevelDataView, enemies, 24);
OSSAR_LAYOUT32(LevelDataView, numEnemies, 28);
OSSAR_LAYOUT32(LevelDataView, items, 32);
OSSAR_LAYOUT32(LevelDataView, numItems, 36);
OSSAR_LAYOUT32(LevelDataView, traps, 40);
OSSAR_LAYOUT32(LevelDataView, numTraps, 44);
OSSAR_LAYOUT32(LevelDataView, shrines, 48);
OSSAR_LAYOUT32(LevelDataView, numShrines, 52);
OSSAR_LAYOUT32(LevelDataView, bossNumber, 56);
// Start of the block that repeats the spacing of the generation parameters, 20 bytes further on:
// 40 there is 60 here, and 76 there is 96.
OSSAR_LAYOUT32(LevelDataView, itemCounts, 60);
OSSAR_LAYOUT32(LevelDataView, numItemCounts, 64);
OSSAR_LAYOUT32(LevelDataView, carriedEnemies, 68);
OSSAR_LAYOUT32(LevelDataView, bossesFought, 76);
OSSAR_LAYOUT32(LevelDataView, shrinesSeen, 80);
OSSAR_LAYOUT32(LevelDataView, altShopPlaced, 96);

#endif  // OSSARLEVEL_LAYOUT_H
