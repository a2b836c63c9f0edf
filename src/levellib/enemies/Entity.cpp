/*
 * Enters a new entity in the level's shared lists, takes a dying one out of them, and answers
 * whether an entity is seen, held or at rest. New gives the entity its id and its place in the
 * entity list; DieAsEntity later moves it from that list to the dead list. The positions that New
 * stores are what IsAtRest compares against.
 */
#include "levellib/enemies/Entity.h"

#include "levellib/enemies/LevelLists.h"
#include "levellib/map/Level.h"

namespace ossar {

Ref<Entity> Entity::New() {
    LevelLists& lists = levelLists();
    Ref<Entity> me = self<Entity>();
    lists.render.Add(me);
    lastX = x;
    lastY = y;
    // Goes through unsigned so that an overflowing counter wraps; signed overflow would be
    // undefined.
    lists.entityIdCounter = static_cast<int32_t>(static_cast<uint32_t>(lists.entityIdCounter) + 1u);
    id = lists.entityIdCounter;
    lists.entities.Add(me);
    initialX = x;
    initialY = y;
    return me;
}

void Entity::Die() {
    if (!deleted) DieAsEntity();
}

void Entity::DieAsEntity() {
    if (Ref<Entity> bound = attachment.get()) {
        bound->attached = false;
        bound->attachedHeld = false;
    }
    LevelLists& lists = levelLists();
    Ref<Entity> me = self<Entity>();
    lists.entities.RemoveAll(this);
    lists.dead.Add(me);
    if (!deleted) Delete();
}

bool Entity::IsVisible() {
    Tile* tile = Level::GetTileAt(x, y);
    return tile && tile->IsVisible();
}

bool Entity::IsHeld(bool strict) {
    if (pawMark) return true;
    // With holdCount 1 the plain test is true and the strict one false; pawMark satisfies both.
    return holdCount > (strict ? 1 : 0);
}

namespace {
bool tweenDone(float from, float to) {
    // Compares whole thousandths, so 1.0002 and 1.0004 count as the same place.
    return static_cast<int64_t>(from * 1000.0f) == static_cast<int64_t>(to * 1000.0f);
}
}  // namespace

bool Entity::IsAtRest() const {
    if (sprite && (!tweenDone(sprite->tweenXFrom, sprite->tweenXTo) ||
                   !tweenDone(sprite->tweenYFrom, sprite->tweenYTo)))
        return false;
    return x == lastX && y == lastY;
}

}  // namespace ossar
