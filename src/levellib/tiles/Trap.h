// A trap: an entity lying on a floor cell that acts on whatever steps onto it.
#pragma once

#include <cstdint>

#include "levellib/enemies/Entity.h"

namespace ossar {

enum TrapType : int32_t {
    kTrapBounce = 1,
    kTrapSpike = 2,
    kTrapDoor = 3,
    kTrapConfuse = 4,
    kTrapTeleport = 5,
    kTrapSlowDown = 6,
    kTrapSpeedUp = 7,
    kTrapTravelRune = 8,
    kTrapBomb = 9,
    kTrapFire = 10,
    kTrapABTeleport = 11,
    kTrapSwitch = 12,
    kTrapDecorativeFire = 13,
    kTrapScatter = 14,
};

class Trap : public Entity {
public:
    // Registers the trap at (x, y) as the kind: entity lists first (at (0, 0)), then the trap list.
    void New(int32_t px, int32_t py, int32_t trapKind);
    // The first trap of the trap list on the cell.
    static Ref<Trap> GetTrapAt(int32_t px, int32_t py);

    void Die() override;
    bool Hit(const String&, int32_t, int32_t, Entity*, bool, int32_t) override { return false; }
    // The trap goes off for the entity: it becomes the occupant and the trap is triggered.
    virtual void Trigger(Entity* entity);
    // Sets the trap off for a player or an enemy on its cell, or keeps one that still moves.
    virtual void CheckTrigger();
    void Update() override;

    // Front-end member that does nothing.
    static void RemoveAll() {}

    int32_t kind = 0;
    bool triggersEveryone = false;
    bool replaceable = true;
    Link<Entity> occupant;
    Link<Entity> pendingEntity;
    bool triggered = false;
    int32_t lastCheckBeat = -1;
    bool firstCheck = true;
    bool seen = false;
    bool permanent = false;

protected:
    // The image of the kind: a fixed depth (depth flag and depth) or a depth offset.
    enum class Depth { Fixed, Offset };
    void SetUpImage(float xOffset, float yOffset, const String& imageName, Depth depth, float value);
    // Counts the countdown down; true when it reached 0 now.
    static bool CountDown(int32_t& countdown);
};

String TrapTypeToString(int32_t kind);
String BounceTrapDirectionToString(int32_t direction);

}  // namespace ossar
