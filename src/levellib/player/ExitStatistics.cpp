// The run statistics that taking an exit reports. The statistics store and the mode-completion
// records belong to the front end, so the update only works out the names.
#include <array>
#include <string_view>
#include <utility>

#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/player/Player.h"
#include "levellib/player/PlayerTurn.h"
#include "levellib/population/FinalBossFloor.h"

namespace ossar {

namespace {
using FlagName = std::pair<int32_t, std::u16string_view>;

// 15 minutes in milliseconds. A run of exactly this length still counts as fast, and both speedrun
// names use this limit.
constexpr int32_t kSpeedrunLimitMs = 900000;

// Order matters, because addFirstSet stops at the first flag that is set: flags 0x208 report only
// the Bard name. The names go out exactly as spelled, with Completion in some and Completions in
// others.
constexpr std::array<FlagName, 9> kHardcoreFloor4{{
    {0x200, u"NumHardcoreCompletionsBard"},
    {0x100, u"NumHardcoreCompletionBolt"},
    {0x20, u"NumHardcoreCompletionMonk"},
    {0x10, u"NumHardcoreCompletionEli"},
    {0x8, u"NumHardcoreCompletionDorian"},
    {0x800, u"NumHardcoreCompletionCoda"},
    {0x80, u"NumHardcoreCompletionsDiagonal"},
    {0x1000, u"NumHardcoreCompletionsReaper"},
    {0x2000, u"NumHardcoreCompletionTempo"},
}};

constexpr std::array<FlagName, 4> kHardcoreFloor5{{
    {0x1, u"NumHardcoreCompletionsRerarud"},
    {0x4, u"NumHardcoreCompletionsAria"},
    {0x2, u"NumHardcoreCompletionsMelody"},
    {0x400, u"NumHardcoreCompletionsVudivire"},
}};

// Adds at most one name, and nothing when no flag of the table is set.
template <size_t N>
void addFirstSet(std::vector<String>& out, const std::array<FlagName, N>& table, int32_t flags) {
    for (const auto& [flag, name] : table) {
        if ((flags & flag) == 0) continue;
        out.emplace_back(name);
        return;
    }
}

// A companion in the second slot does not make the run a shared one.
bool secondIsFullPlayer() {
    const Player* second = PlayerAt(1);
    return gameStatics().numPlayers >= 2 && second && !second->companion;
}

void addHardcore(std::vector<String>& out, int32_t floor, bool solo, int32_t runTimeMs) {
    const RunState& run = runState();
    const int32_t flags = run.runFlags;
    if (solo && floor == 3 && (flags & 0x40) != 0) out.emplace_back(u"NumHardcoreCompletionsDove");
    if (solo && floor == 4) addFirstSet(out, kHardcoreFloor4, flags);
    if (solo && floor == 5) addFirstSet(out, kHardcoreFloor5, flags);
    // With any of the flags 0x1, 0x2 or 0x4 the shared run is reported on floor 5, otherwise on
    // floor 4.
    if (secondIsFullPlayer() && floor == ((flags & 0x7) != 0 ? 5 : 4))
        out.emplace_back(u"NumHardcoreCompletionsCoop");
    if (floor != 5) return;
    // A daily run ends here, so it gets no speedrun or low-percent name, but keeps any hardcore
    // name added above.
    if (run.dailyMode) {
        out.emplace_back(u"NumDailyChallengeCompletions");
        return;
    }
    if (!solo || run.phasingRunFlag) return;
    const bool fast = runTimeMs <= kSpeedrunLimitMs;
    // The flag picks the branch before the time is looked at, so a slow 0x1 run adds nothing and
    // does not fall through to the later cases. A solo, non-daily 0x1 run of 800000 ms gets the
    // floor 5 hardcore name and this one.
    if ((flags & 0x1) != 0) {
        if (fast) out.emplace_back(u"NumSub8RerarudSpeedruns");
    } else if ((flags & 0x400) != 0) {
        if (fast) out.emplace_back(u"NumSub10VudivireSpeedruns");
    } else if ((flags & 0x4) != 0 && gameStatics().lowPercentA) {
        out.emplace_back(u"NumAriaLowPercentCompletions");
    }
}

// The first mode of the finished run; its completion record is the front end's.
void addModeCompletion(std::vector<String>& out) {
    const RunState& run = runState();
    const int32_t flags = run.runFlags;
    // The first mode that is set decides, even if it adds no name: a hard mode run without flag
    // 0x400 reports nothing, whatever other modes are on.
    if (run.hardMode) {
        if ((flags & 0x400) != 0) out.emplace_back(u"NumHardModeCompletionsVudivire");
    } else if (run.noReturnMode) {
        if ((flags & 0x1) != 0) out.emplace_back(u"NumNoReturnCompletionsRerarud");
    } else if (run.phasingRunFlag) {
        out.emplace_back(u"NumPhasingModeCompletions");
    } else if (run.randomizerMode) {
        out.emplace_back(u"NumRandomizerModeCompletions");
    } else if (run.mysteryMode) {
        out.emplace_back(u"NumMysteryModeCompletions");
    } else if (run.storyMode && (flags & 0x4) != 0) {
        out.emplace_back(u"NumStoryModeCompletions");
    }
}
}  // namespace

// Collects the names in a fixed order: zone completion at any depth, then, at depth 5 only, the
// hardcore names of the all-zones mode and the solo mode completion. Most exits give an empty
// list.
std::vector<String> ExitStatistics(int32_t runTimeMs) {
    const RunState& run = runState();
    const int32_t floor = run.currentLevel;
    const bool solo = IsSoloRun();
    std::vector<String> out;
    // Zones 1 to 4 count only with flag 0x1, zone 5 with any flags. Zone 2 gives
    // NumZone2Completions.
    if (floor == 4 && run.currentZone >= 1 && run.currentZone <= 4 && (run.runFlags & 0x1) != 0)
        out.push_back(u"NumZone" + fromInt(run.currentZone) + u"Completions");
    if (floor == 4 && run.currentZone == 5) out.emplace_back(u"NumZone5Completions");
    if (run.currentDepth != 5) return out;
    if (run.allZonesMode) addHardcore(out, floor, solo, runTimeMs);
    if (IsRunFinalFloor() && solo) addModeCompletion(out);
    return out;
}

}  // namespace ossar
