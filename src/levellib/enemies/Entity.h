// An object standing on a floor other than a tile: enemies, traps, items, chests, shrines,
// players and familiars.
#pragma once

#include <cstdint>
#include <string_view>

#include "levellib/enemies/Link.h"
#include "levellib/enemies/RenderableObject.h"
#include "levellib/game/Bouncer.h"
#include "levellib/game/Sprite.h"
#include "levellib/runtime/Point.h"

namespace ossar {

class Player;

class Entity : public RenderableObject {
public:
    // Registers this freshly constructed entity: render list, id, entity list. Returns it.
    Ref<Entity> New();

    void Die() override;
    bool IsHeld(bool strict) override;

    virtual void CancelTween() {}
    virtual void PerformTween(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool) {}
    // One step; 0 none, 1 stepped, 2 attacked instead.
    virtual int32_t MoveImmediate(int32_t, int32_t, const String&) { return 0; }
    virtual void AfterHitPlayer(Player*) {}
    // Steps onto (nx, ny) or attacks what stands there: 0 blocked, 1 stepped, 2 attacked.
    virtual int32_t PerformMovement(int32_t nx, int32_t ny);
    // Whether the tile under the entity shows what stands on it.
    virtual bool IsVisible();
    virtual void Fall(bool) {}

    // The base death: off the entity list, onto the dead list, then deleted.
    void DieAsEntity();
    // The sprite has finished its tween and the entity has not moved since the last beat.
    bool IsAtRest() const;

    // The base per-beat update: lifetime, bouncer, blink, Nightmare radius (EntityUpdate.cpp).
    void Update() override;
    // Whether the current Nightmare's radius reaches this entity.
    bool IsInNightmareRadius() const;
    void PerformMovementTo(const Point& target) { PerformMovement(target.x, target.y); }
    void TweenInPlace(bool flag) { PerformTween(x, y, x, y, 1, 2, flag); }

    // Front-end members that do nothing.
    void FlagForDeath(int32_t) {}
    void UpdateVisibility() {}

    Link<Entity> attachment;
    // Flags of an entity that another one holds bound; the holder's death clears them.
    bool attached = false;
    bool attachedHeld = false;
    Ref<Sprite> sprite;
    Ref<Sprite> shadowSprite;
    float spriteXOffset = 0.0f;
    float spriteYOffset = 0.0f;
    bool floating = false;
    bool pawMark = false;
    int32_t id = -1;
    int32_t initialX = 0;
    int32_t initialY = 0;
    Ref<Bouncer> bouncer;
    // State of the base per-beat update. With the lifetime flag set the entity dies once the
    // counter has run out; a blinking entity shows for one update in five while blinkCount lasts.
    bool hasLifetime = false;
    int32_t lifetime = 0;
    int32_t blinkCount = 0;
    int32_t blinkPhase = 0;
    bool blinkOn = false;
    bool lightExempt = false;
    bool inNightmareRadius = false;
    bool beatMoved = false;

    Ref<const Sprite> frozenFeetImage;  // shared, as the enemies' swipe image
    int32_t coinsToDrop = 1;
    bool outOfPlay = false;
    int32_t level = 0;
    String name;
    std::u16string_view friendlyName;  // interned, as the definition's
    int32_t shadowXOffset = 0;
    int32_t shadowYOffset = 0;
    bool mysteryImage = false;
    int32_t damagePerHit = 1;
    bool ignoreWalls = false;
    std::u16string_view attackSound;  // sound names are literals or interned text
    bool doesNotAttack = false;
    bool hidden = false;
    bool passesThroughOccupants = false;
    int32_t holdCount = 0;
    // Every step is reversed while the closest beat is below this.
    int32_t confusedUntilBeat = -1;
    // Moved whatever its distance to the players.
    bool awake = false;
    // Lets entity-wide passes tell familiars apart.
    bool isFamiliar = false;
};

// Whether the current Nightmare's radius is greater than its distance to (x, y); false without one.
bool IsInNightmareRadius(int32_t x, int32_t y);

}  // namespace ossar
