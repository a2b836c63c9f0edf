// Steps shared by the kinds' constructors: the harder-variant test, sounds, the hidden preset,
// image flips, light, images and the deaths that a run flag asks for.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

// Generation parameter byte 8 is non-zero.
bool Harder();
bool AnyRunFlag(int32_t bits);
// The first player's character id; 0 without players.
int32_t FirstPlayerCharacter();
// Whether a player that is not dead stands on (x, y).
bool LivingPlayerAt(int32_t x, int32_t y);

// Null texts leave a sound unchanged.
void SetSounds(Enemy& enemy, const char16_t* attack, const char16_t* hit, const char16_t* death);
// Right after the definition: hidden, not colliding, the long blink timings.
void BeginHiddenPreset(Enemy& enemy);
// After the sounds: image depth 18 and the hiding flag.
void EndHiddenPreset(Enemy& enemy);
// One replay draw: 0 flips the image; auto-flip is set.
void ImageFlipDraw(Enemy& enemy);
// One plain draw: 0 sets both flip flags.
void PlainFlipDraw(Enemy& enemy);
// A light source with the inner value 0.01 unless given.
void MakeLight(Enemy& enemy, float outer, float falloff, float inner = 0.01f);
// Coins to drop 1 under run flag 0x20 or 0x80.
void CoinsByRunFlag(Enemy& enemy);
// The raised posture of an enemy standing on the final floor's stage: emerging from the wall,
// drawn 8 pixels higher, its shadow at a fixed depth.
void RaiseOntoStage(Enemy& enemy);
// Coins to drop 0, then the kind's own death.
void DieAtOnce(Enemy& enemy);

Ref<Sprite> ImageWithDepthOffset(const char16_t* name, float depthOffset);
Ref<Sprite> ImageAtDepth(const char16_t* name, float depth);
// The image named by the `spritesheet` child of the enemy's own definition.
Ref<Sprite> SpriteSheetImage(const Enemy& enemy);
// The integer part of a sprite offset.
int32_t Truncated(float value);

}  // namespace ossar
