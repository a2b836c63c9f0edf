/*
 * Supplies the steps that enemy constructors combine: questions about the run and the players,
 * then changes to an enemy's sounds, flags, images and coins. Most state lives in the enemy passed
 * in, while the questions read shared run and game state. Steps that adjust an enemy's sprite or
 * shadow skip that part when there is none.
 */
#include "levellib/enemies/KindSetup.h"

#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/PlayerQueries.h"
#include "levellib/map/Level.h"
#include "levellib/map/RNG.h"
#include "levellib/runtime/Random.h"

namespace ossar {

bool Harder() { return runState().upgradeEnemies != 0; }

// One common bit is enough: 0x20 | 0x80 matches run flags of 0x80 alone.
bool AnyRunFlag(int32_t bits) { return (runState().runFlags & bits) != 0; }

int32_t FirstPlayerCharacter() {
    const PlayerQueries& players = playerQueries();
    return players.PlayerCount() > 0 ? players.PlayerCharacter(0) : 0;
}

bool LivingPlayerAt(int32_t x, int32_t y) {
    for (const Ref<MobileEntity>& player : gameStatics().players)
        if (player && !player->markedToDie && player->x == x && player->y == y) return true;
    return false;
}

void SetSounds(Enemy& enemy, const char16_t* attack, const char16_t* hit, const char16_t* death) {
    if (attack) enemy.attackSound = attack;
    if (hit) enemy.hitSound = hit;
    if (death) enemy.deathSound = death;
}

void BeginHiddenPreset(Enemy& enemy) {
    enemy.hidden = true;
    enemy.collides = false;
    enemy.blinkMinimum = 120;
    enemy.blinkMaximum = 240;
    enemy.blinkLength = 10;
}

void EndHiddenPreset(Enemy& enemy) {
    if (enemy.sprite) enemy.sprite->SetDepth(18.0f);
    enemy.hiding = true;
}

void ImageFlipDraw(Enemy& enemy) {
    // Drawn before the sprite test, so the draw takes place whether or not there is an image to
    // flip.
    const int32_t r = RandomIntInRangeReplay(0, 1, -1);
    if (!enemy.sprite) return;
    enemy.sprite->flip = r == 0;
    enemy.sprite->autoFlip = true;
}

void PlainFlipDraw(Enemy& enemy) {
    // The draw is the left operand, so it is made even without a sprite; a 1 leaves both flags as
    // they are.
    if (RandomIntInRange(0, 1) != 0 || !enemy.sprite) return;
    enemy.sprite->flip = true;
    enemy.sprite->autoFlip = true;
}

void MakeLight(Enemy& enemy, float outer, float falloff, float inner) {
    // MakeLightSource takes the inner value first, unlike this function.
    enemy.MakeLightSource(inner, outer, falloff);
}

// The offsets are added to what is there, so a second call would lift the enemy by another 8
// pixels.
void RaiseOntoStage(Enemy& enemy) {
    enemy.emergingFromWall = true;
    enemy.shadowYOffset = static_cast<int32_t>(static_cast<uint32_t>(enemy.shadowYOffset) - 8u);
    enemy.spriteYOffset -= 8.0f;
    if (enemy.shadowSprite) {
        enemy.shadowSprite->depthFlag = false;
        enemy.shadowSprite->depth = 0.0f;
        enemy.shadowSprite->depthOffset += 24.0f;
    }
    if (enemy.sprite) enemy.sprite->depthOffset += 124.0f;
}

void CoinsByRunFlag(Enemy& enemy) {
    if (AnyRunFlag(0x20 | 0x80)) enemy.coinsToDrop = 1;
}

void DieAtOnce(Enemy& enemy) {
    // Cleared before Die, which is virtual, so that the kind's own death already finds 0 coins.
    enemy.coinsToDrop = 0;
    enemy.Die();
}

Ref<Sprite> ImageWithDepthOffset(const char16_t* name, float depthOffset) {
    Ref<Sprite> image = Sprite::New(name);
    image->depthOffset = depthOffset;
    return image;
}

Ref<Sprite> ImageAtDepth(const char16_t* name, float depth) {
    Ref<Sprite> image = Sprite::New(name);
    image->SetDepth(depth);
    return image;
}

Ref<Sprite> SpriteSheetImage(const Enemy& enemy) {
    XMLNode* sheet = GetEnemyXMLNode(enemy.name, enemy.level)->GetChild(u"spritesheet");
    sheet->GetAttributeInt(u"frameW", 0);
    sheet->GetAttributeInt(u"frameH", 0);
    sheet->GetAttributeInt(u"numFrames", 0);
    return Sprite::New(sheet->GetValue());
}

int32_t Truncated(float value) {
    // Converting a float outside the int32_t range is undefined, so such values go to the nearest
    // limit. NaN fails both comparisons and then the sign test, giving INT32_MIN. In range the
    // fraction is cut toward zero: -2.7 gives -2.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return value > 0.0f ? INT32_MAX : INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace ossar
