// What a new enemy takes from its element of the game data, read once per element: the fill of
// each enemy then copies these values instead of searching the element's attributes again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "levellib/enemies/Enemy.h"
#include "levellib/game/Sprite.h"
#include "levellib/runtime/Text.h"
#include "levellib/xml/XMLNode.h"

namespace ossar {

struct BouncerSettings {
    float min = 1.0f;
    float max = 1.0f;
    float power = 1.0f;
    int32_t steps = 10;
};

struct EnemyDefinition {
    int32_t typeId = 0;
    std::u16string_view friendlyName;  // interned
    String displayName;

    // spritesheet and shadow. The sprites are made once, with the flip offset and the stored depth
    // in place: each enemy takes a copy of its own. The shadow sprite is null without a shadow image.
    Ref<const Sprite> sprite;
    Ref<const Sprite> shadowSprite;
    int32_t flipOffset = 0;
    int32_t spriteXOffset = 0;
    int32_t spriteYOffset = 0;
    int32_t heartXOffset = 0;
    int32_t heartYOffset = -2;
    int32_t storedZOffset = 0;
    bool autoFlip = true;
    bool flipX = false;
    std::u16string_view shadowImageName;  // interned
    int32_t shadowXOffset = 0;
    int32_t shadowYOffset = 0;

    // stats and optionalStats
    int32_t beatsPerMove = 1;
    int32_t coinsToDrop = 1;
    int32_t damagePerHit = 1;
    int32_t priority = 0;
    int32_t health = 1;
    int32_t movementType = kMoveCustom;
    bool floating = false;
    bool massive = false;
    bool ignoreLiquids = false;
    bool miniboss = false;
    bool boss = false;
    bool ignoreWalls = false;
    bool isMonkeyLike = false;
    bool bounceOnMovementFail = true;

    std::u16string_view hitParticleName;  // interned
    std::array<Enemy::AnimationTable, kAnimationKinds> animations{};
    std::optional<BouncerSettings> bouncer;
    // Which of move, move shadow, hit and hit shadow slide; the others keep the kind's own tween.
    std::array<bool, 4> slides{};
};

// The definition held by the element (the null node gives every default); the name stands in
// for a missing friendly name.
EnemyDefinition ReadEnemyDefinition(XMLNode* element, const String& name);

}  // namespace ossar
