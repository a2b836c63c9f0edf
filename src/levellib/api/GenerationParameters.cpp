/*
 * Carries a level request from the caller's record into the run state. Copy takes over the texts
 * and item counts, so that the request can run after the caller's memory is gone.
 * ApplyGenerationParameters then overwrites the run's variables, leaving out or translating the
 * values that stand for an empty entry.
 */
#include "levellib/api/GenerationParameters.h"

#include <cstring>

#include "levellib/api/OssarLevelLayout.h"

namespace ossar {

void MakeDefaultParameters(OssarLevel_GenerationParameters& record) {
    // The seed text is left null, so Copy refuses a default record until the caller sets one.
    std::memset(&record, 0, sizeof record);
    record.zone = 1;
    record.floor = 1;
    for (int i = 0; i < 4; ++i) {
        record.startEnemies[i] = kEmptyEnemy;
        record.carriedEnemies[i] = kEmptyEnemy;
    }
    // A zero byte would be read as shrine 0 already seen, so the empty value has to be written
    // into each byte.
    std::memset(record.shrinesSeen, kEmptyShrine, sizeof record.shrinesSeen);
}

std::shared_ptr<GenerationParametersWrapper> GenerationParametersWrapper::Copy(
    const OssarLevel_GenerationParameters& record, std::string& refusal) {
    if (!record.seedText) {
        refusal = "the seed text is NULL";
        return nullptr;
    }
    // A negative count is taken as an empty list, and its array pointer is then not looked at.
    const int32_t count = record.numItemCounts > 0 ? record.numItemCounts : 0;
    if (count > 0 && !record.itemCounts) {
        refusal = "the item count array is NULL";
        return nullptr;
    }
    std::shared_ptr<GenerationParametersWrapper> copy(new GenerationParametersWrapper());
    // This copy still points at the caller's seed text and pairs until the lines after the loop
    // redirect it.
    copy->params = record;
    copy->seed = record.seedText;
    copy->pairs.reserve(static_cast<size_t>(count));
    copy->names.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const ItemCountPair& pair = record.itemCounts[i];
        if (!pair.name) {
            refusal = "an item name is NULL";
            return nullptr;
        }
        copy->names.emplace_back(pair.name);
        copy->pairs.push_back(pair);
    }
    // The name pointers are taken once the list of names has stopped growing, since a reallocation
    // could move the characters of short strings.
    for (size_t i = 0; i < copy->pairs.size(); ++i) copy->pairs[i].name = copy->names[i].c_str();
    copy->params.seedText = copy->seed.c_str();
    copy->params.itemCounts = copy->pairs.empty() ? nullptr : copy->pairs.data();
    return copy;
}

namespace {
void fillStack(StackEx<int32_t>& stack, const int16_t (&entries)[4]) {
    stack.Clear();
    for (int16_t entry : entries) {
        if (entry != kEmptyEnemy) stack.Push(entry);
    }
}
}  // namespace

void ApplyGenerationParameters(const OssarLevel_GenerationParameters& params, RunState& run) {
    // The record's 0 means no forced boss, which the run writes as -1; a 3 stays 3.
    run.forcedBoss = params.forcedBoss == 0 ? -1 : params.forcedBoss;
    run.shopkeeperDead = params.shopkeeperDead != 0;
    run.ghostDepth = params.ghostDepth;
    run.ghostFloor = params.ghostFloor;
    run.upgradeEnemies = params.upgradeEnemies;
    run.twoMinibossesPerExit = params.twoMinibossesPerExit != 0;
    run.zoneBuilderOption = params.zoneBuilderOption != 0;
    run.minibossVariantA = params.minibossVariantA != 0;
    run.minibossVariantB = params.minibossVariantB != 0;
    run.runFlags = params.runFlags;
    fillStack(run.presetStartEnemies, params.startEnemies);
    fillStack(run.carriedEnemies, params.carriedEnemies);
    run.bossesFought.clear();
    for (uint8_t boss : params.bossesFought) {
        // The cast makes bytes above 127 negative: 200 is stored as -56, and narrowing it to a
        // byte again gives 200.
        if (boss != 0) run.bossesFought.insert(static_cast<int8_t>(boss));
    }
    run.shrinesSeen.clear();
    for (uint8_t shrine : params.shrinesSeen) {
        if (shrine != kEmptyShrine) run.shrinesSeen.insert(static_cast<int8_t>(shrine));
    }
    run.itemRunCounts.clear();
    for (int32_t i = 0; params.itemCounts && i < params.numItemCounts; ++i) {
        const ItemCountPair& pair = params.itemCounts[i];
        // When a name occurs twice, the later count replaces the earlier one.
        run.itemRunCounts[widen(pair.name)] = pair.count;
    }
    run.altShopPlaced = params.altShopPlaced != 0;
}

}  // namespace ossar
