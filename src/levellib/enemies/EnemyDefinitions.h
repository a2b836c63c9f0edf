// Enemy definitions from the game data's `enemies` section: the lookup of one variant, the fill
// of a new enemy from it, and the randomised copy of the section for randomizer mode.
#pragma once

#include <cstdint>
#include <string_view>

#include "levellib/enemies/EnemyDefinitionCache.h"
#include "levellib/game/Sprite.h"
#include "levellib/runtime/Object.h"
#include "levellib/runtime/Text.h"
#include "levellib/xml/XMLDoc.h"

namespace ossar {

class Enemy;

// The images every enemy shows alike, made once and shared.
struct SharedEnemyImages {
    SharedEnemyImages();
    Ref<const Sprite> frozenFeetLarge;
    Ref<const Sprite> frozenFeetMedium;
    Ref<const Sprite> swipe;
    Ref<const Sprite> jumpDust;
};

struct EnemyDataStatics {
    // The randomised copy of the section, read while randomizerMode is set.
    Ref<XMLDoc> randomizedEnemies;
    bool randomizerMode = false;
    bool mysteryMode = false;
    bool heartImagesMade = false;
    // The definitions read so far from the document in use.
    EnemyDefinitionCache definitions;
    SharedEnemyImages images;
};

EnemyDataStatics& enemyDataStatics();

// The variant of the enemy name at the level, or a null node.
XMLNode* GetEnemyXMLNode(const String& name, int32_t level);
// The definition of that variant, read once from the document in use.
const EnemyDefinition& GetEnemyDefinition(std::u16string_view name, int32_t level);
// Fills a newly registered enemy from its definition. The image and frames are accepted and
// unused. The only draws are those of the bouncer.
void InitEnemyFromXML(Enemy& enemy, int32_t x, int32_t y, int32_t level, std::u16string_view name,
                      std::u16string_view image = {}, int32_t frameA = -1, int32_t frameB = -1);
// Whether a player holds the monkey's paw, which marks the monkey-like enemies.
bool HoldsMonkeyPaw();
// The image part of the fill.
void LoadSpriteData(Enemy& enemy, const EnemyDefinition& definition);
// Rebuilds the randomised copy of the section with fresh draws.
void LoadEnemyData();

// The friendly name of the first definition with the id; "Unknown Enemy" when there is none.
String GetEnemyFriendlyName(int32_t id);
String GetEnemyDisplayName(int32_t id);

}  // namespace ossar
