/*
 * Checks the way of the run parameters into the library and back out. A caller's record gets its
 * defaults, is copied so that the caller may free its memory, and is applied to a RunState;
 * LevelDataRecord then packs a RunState into the fixed-size fields of the view. On that last step
 * copyRunState comes before publish, and the view is read after both. Unused slots carry marker
 * values, so they are not mistaken for real entries.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "levellib/api/GenerationParameters.h"
#include "levellib/api/LevelDataRecord.h"
#include "levellib/support/DefaultRecordBytes.h"

namespace ossar {
namespace {

TEST(GenerationParameters, DefaultRecordByteByByte) {
    OssarLevel_GenerationParameters record;
    // The pattern makes bytes that MakeDefaultParameters leaves alone visible, padding included,
    // as the comparison covers the full size of the record.
    std::memset(&record, 0xAB, sizeof record);
    MakeDefaultParameters(record);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof record), test::defaultRecordBytes());
}

OssarLevel_GenerationParameters defaults() {
    OssarLevel_GenerationParameters record;
    MakeDefaultParameters(record);
    // The default seed pointer is null, which Copy refuses, so tests that need a valid record
    // start from an empty text.
    record.seedText = "";
    return record;
}

TEST(GenerationParameters, CopyOwnsEverything) {
    auto record = defaults();
    std::string seed = "seed text";
    std::vector<std::string> names = {"weapon_dagger", "food_1"};
    std::vector<ItemCountPair> pairs(2);
    pairs[0].name = names[0].c_str();
    pairs[0].count = 2;
    pairs[1].name = names[1].c_str();
    pairs[1].count = -3;
    record.seedText = seed.c_str();
    record.itemCounts = pairs.data();
    record.numItemCounts = 2;
    std::string refusal;
    auto copy = GenerationParametersWrapper::Copy(record, refusal);
    ASSERT_TRUE(copy) << refusal;
    // The sources are overwritten in place at the same length, so their buffers stay where they
    // are. A copy that merely kept the pointers would now read x and y characters.
    seed.assign(seed.size(), 'x');
    names[0].assign(names[0].size(), 'y');
    pairs.assign(2, ItemCountPair{});
    EXPECT_STREQ(copy->params.seedText, "seed text");
    // The copied record has to point into the wrapper's own pairs, not at the caller's array.
    ASSERT_EQ(copy->params.itemCounts, copy->pairs.data());
    EXPECT_STREQ(copy->params.itemCounts[0].name, "weapon_dagger");
    EXPECT_EQ(copy->params.itemCounts[1].count, -3);
}

TEST(GenerationParameters, CopyRefusesNullPointers) {
    std::string refusal;
    auto noSeed = defaults();
    noSeed.seedText = nullptr;
    EXPECT_FALSE(GenerationParametersWrapper::Copy(noSeed, refusal));
    auto noPairs = defaults();
    // Three pairs are announced while the array pointer still has its default of null.
    noPairs.numItemCounts = 3;
    EXPECT_FALSE(GenerationParametersWrapper::Copy(noPairs, refusal));
    auto nullName = defaults();
    // Value initialization leaves the name null. The array itself is valid here, so the refusal
    // has to come from looking at the pair.
    ItemCountPair pair{};
    nullName.itemCounts = &pair;
    nullName.numItemCounts = 1;
    EXPECT_FALSE(GenerationParametersWrapper::Copy(nullName, refusal));
    auto negative = defaults();
    negative.numItemCounts = -4;  // taken as none; the array is not read
    auto copy = GenerationParametersWrapper::Copy(negative, refusal);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->params.itemCounts, nullptr);
}

std::vector<int32_t> stackValues(const StackEx<int32_t>& stack) { return {stack.begin(), stack.end()}; }

TEST(ApplyGenerationParameters, Table) {
    RunState run;
    // Leftovers from an earlier run: applying a record must replace these lists, not add to them.
    run.presetStartEnemies.Push(99);
    run.itemRunCounts[u"old"] = 1;
    auto record = defaults();
    ApplyGenerationParameters(record, run);
    // A forcedBoss of 0 in the record becomes -1 in the run state. Other values pass unchanged, as
    // 5 and -3 show further down.
    EXPECT_EQ(run.forcedBoss, -1);
    EXPECT_TRUE(stackValues(run.presetStartEnemies).empty());
    EXPECT_TRUE(run.carriedEnemies.Length() == 0 && run.bossesFought.empty() && run.shrinesSeen.empty());
    EXPECT_TRUE(run.itemRunCounts.empty());

    record.forcedBoss = 5;
    // Flag bytes count as true for any nonzero value, hence 2 here and 0xFF below.
    record.upgradeEnemies = 2;
    record.zoneBuilderOption = 1;
    record.minibossVariantB = 0xFF;
    record.runFlags = static_cast<int32_t>(0x80000404u);
    record.shopkeeperDead = 1;
    record.ghostDepth = 3;
    record.ghostFloor = 2;
    // Empty slots are skipped wherever they stand, not taken as the end of the list: 7, empty, 9,
    // empty gives 7 and 9.
    const int16_t start[4] = {7, kEmptyEnemy, 9, kEmptyEnemy};
    std::memcpy(record.startEnemies, start, sizeof start);
    const int16_t carried[4] = {-5, 300, kEmptyEnemy, 1};
    std::memcpy(record.carriedEnemies, carried, sizeof carried);
    record.bossesFought[1] = 4;
    // Boss and shrine bytes are read as signed: 0x90 is 144 - 256 = -112, and 0xFE is -2.
    record.bossesFought[3] = 0x90;
    record.shrinesSeen[0] = 0x05;
    record.shrinesSeen[7] = 0xFE;
    // The name a occurs twice and the later count, 3, wins. The byte 0xE9 is widened as a signed
    // char, so it becomes 0xFFE9 and not 0x00E9.
    ItemCountPair pairs[3] = {{"a", 1, {}}, {"b\xe9", -2, {}}, {"a", 3, {}}};
    record.itemCounts = pairs;
    record.numItemCounts = 3;
    record.altShopPlaced = 1;
    ApplyGenerationParameters(record, run);
    EXPECT_EQ(run.forcedBoss, 5);
    EXPECT_TRUE(run.upgradeEnemies);
    EXPECT_FALSE(run.twoMinibossesPerExit);
    EXPECT_TRUE(run.zoneBuilderOption);
    EXPECT_FALSE(run.minibossVariantA);
    EXPECT_TRUE(run.minibossVariantB);
    EXPECT_EQ(run.runFlags, static_cast<int32_t>(0x80000404u));
    EXPECT_TRUE(run.shopkeeperDead);
    EXPECT_EQ(run.ghostDepth, 3);
    EXPECT_EQ(run.ghostFloor, 2);
    EXPECT_EQ(stackValues(run.presetStartEnemies), (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(stackValues(run.carriedEnemies), (std::vector<int32_t>{-5, 300, 1}));
    EXPECT_EQ(run.bossesFought, (std::set<int32_t>{4, -112}));
    EXPECT_EQ(run.shrinesSeen, (std::set<int32_t>{5, -2}));
    EXPECT_EQ(run.itemRunCounts, (ItemRunCounts{{u"a", 3}, {String{u'b', 0xFFE9}, -2}}));
    EXPECT_TRUE(run.altShopPlaced);

    record.forcedBoss = -3;
    ApplyGenerationParameters(record, run);
    EXPECT_EQ(run.forcedBoss, -3);
}

TEST(IsLastZoneOfRun, FlagsChooseTheLastZone) {
    // With no flags the last zone is 4, and 0x400 moves it to 5. 0x4 makes it zone 1 and takes
    // precedence when both are set, as the 0x404 row shows.
    const std::tuple<int32_t, int32_t, bool> table[] = {
        {0, 4, true},     {0, 5, false},  {0x400, 5, true}, {0x400, 4, false},
        {0x404, 1, true}, {0x4, 1, true}, {0x4, 4, false},
    };
    for (auto [flags, zone, last] : table) {
        RunState run;
        run.runFlags = flags;
        run.currentZone = zone;
        EXPECT_EQ(IsLastZoneOfRun(run), last) << flags << " " << zone;
    }
}

TEST(LevelDataRecord, EmptyViewAndRunStateRoundTrip) {
    auto empty = BuildEmptyLevelData();
    const LevelDataView& view = empty->view;
    EXPECT_EQ(view.mapGrid.cells, nullptr);
    EXPECT_EQ(view.mapGrid.width, 0);
    EXPECT_EQ(view.enemies, nullptr);
    EXPECT_EQ(view.numItems, 0);
    EXPECT_EQ(view.itemCounts, nullptr);
    for (int16_t e : view.carriedEnemies) EXPECT_EQ(e, kEmptyEnemy);
    for (uint8_t s : view.shrinesSeen) EXPECT_EQ(s, 0xFF);

    RunState run;
    for (int32_t boss : {1, 2, 3, 4, 5}) run.bossesFought.insert(boss);
    // The set is ordered, so -2 comes first and is stored as 0xFE, then 5; the slots after them
    // keep 0xFF.
    run.shrinesSeen = {5, -2};
    run.carriedEnemies.Push(12);
    // The pairs come out sorted by name: few, many, one. Counts are clamped to the int8 range, so
    // -200 gives -128 and 300 gives 127, where wrapping would turn 300 into 44.
    run.itemRunCounts = {{u"many", 300}, {u"few", -200}, {u"one", 1}};
    run.altShopPlaced = true;
    LevelDataRecord record;
    record.copyRunState(run);
    record.publish();
    EXPECT_EQ(std::vector<uint8_t>(record.view.bossesFought, record.view.bossesFought + 4),
              (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(record.view.shrinesSeen[0], 0xFE);
    EXPECT_EQ(record.view.shrinesSeen[1], 0x05);
    EXPECT_EQ(record.view.shrinesSeen[2], 0xFF);
    EXPECT_EQ(record.view.carriedEnemies[0], 12);
    EXPECT_EQ(record.view.carriedEnemies[1], kEmptyEnemy);
    ASSERT_EQ(record.view.numItemCounts, 3);
    EXPECT_STREQ(record.view.itemCounts[0].name, "few");
    EXPECT_EQ(record.view.itemCounts[0].count, -128);
    EXPECT_EQ(record.view.itemCounts[1].count, 127) << "saturates instead of wrapping";
    EXPECT_EQ(record.view.itemCounts[2].count, 1);
    EXPECT_EQ(record.view.altShopPlaced, 1);
    // These are the first values beyond each limit, where a clamp that is off by one would show.
    EXPECT_EQ(NarrowRunCount(128), 127);
    EXPECT_EQ(NarrowRunCount(-129), -128);
}

}  // namespace
}  // namespace ossar
