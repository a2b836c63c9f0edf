/*
 * Puts traps into the level, gives them their sprite, finds them by cell and takes them out again,
 * and names trap kinds and bounce directions. A concrete kind's New calls Trap::New first and
 * SetUpImage after it; from then on the trap list is what GetTrapAt searches, until Die removes
 * the trap.
 */
#include "levellib/tiles/Trap.h"

#include "levellib/enemies/LevelLists.h"
#include "levellib/runtime/Point.h"

namespace ossar {

void Trap::New(int32_t px, int32_t py, int32_t trapKind) {
    Entity::New();
    x = px;
    y = py;
    kind = trapKind;
    levelLists().traps.Add(self<Trap>());
}

void Trap::SetUpImage(float xOffset, float yOffset, const String& imageName, Depth depth, float value) {
    spriteXOffset = xOffset;
    spriteYOffset = yOffset;
    // The sprite must exist before the depth is applied, as both branches write to it.
    sprite = Sprite::New(imageName);
    if (depth == Depth::Fixed) {
        sprite->SetDepth(value);
    } else {
        sprite->depthOffset = value;
    }
}

Ref<Trap> Trap::GetTrapAt(int32_t px, int32_t py) {
    // Where traps share a cell, their order in the list decides which one is returned.
    return levelLists().traps.FindFirst([px, py](const Trap& trap) { return trap.x == px && trap.y == py; });
}

void Trap::Die() {
    if (deleted) return;
    levelLists().traps.RemoveAll(this);
    // Tested again after the removal, so that a trap already marked deleted by then does not die
    // twice.
    if (!deleted) DieAsEntity();
}

String TrapTypeToString(int32_t kind) {
    static const char16_t* const kNames[] = {u"Bounce Trap",
                                             u"Spike Trap",
                                             u"Trap Door",
                                             u"Confuse Trap",
                                             u"Teleport Trap",
                                             u"Slow Down Trap",
                                             u"Speed Up Trap",
                                             u"Travel Rune",
                                             u"Bomb Trap",
                                             u"Wall Pig",
                                             u"AB Teleport Trap",
                                             u"Switch",
                                             u"Decorative Fire Trap",
                                             u"Scatter Trap"};
    // Kinds count from 1, so kind 8 reads entry 7, "Travel Rune", while 0 and 15 fall through to
    // the unknown text. The table has to keep the order of TrapType.
    if (kind >= 1 && kind <= 14) return kNames[kind - 1];
    return u"Unknown trap (" + fromInt(kind) + u")";
}

String BounceTrapDirectionToString(int32_t direction) {
    static const char16_t* const kNames[] = {u"Right",     u"Left",    u"Down",     u"Up",   u"Down Right",
                                             u"Down Left", u"Up Left", u"Up Right", u"Omni", u"Spin"};
    // Directions count from 0: 8 is "Omni", and -1 or 10 gives "None".
    if (direction >= 0 && direction <= 9) return kNames[direction];
    return u"None";
}

}  // namespace ossar
