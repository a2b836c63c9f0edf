// The base of everything drawn on a floor: tiles and entities.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "levellib/runtime/Object.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class Entity;

class RenderableObject : public RefFromThis<RenderableObject> {
public:
    RenderableObject() = default;
    RenderableObject(const RenderableObject&) = delete;
    RenderableObject& operator=(const RenderableObject&) = delete;
    virtual ~RenderableObject() = default;

    virtual void Die() {}
    virtual bool Hit(const String&, int32_t, int32_t, Entity*, bool, int32_t) { return false; }
    virtual void Update() {}
    // The hold test of the per-beat pass.
    virtual bool IsHeld(bool) { return false; }

    // Off the render and light lists, and marked deleted.
    void Delete();
    // Delete() for each of many objects, with one pass over each list.
    static void DeleteAll(const std::vector<RenderableObject*>& objects);
    // Joins the light list as a light source.
    void MakeLightSource(float inner, float outer, float falloff);

    // Whether the footprint covers the cell.
    bool Covers(int32_t px, int32_t py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }

    template <class T>
    Ref<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    // Front-end members that answer their zero value.
    bool IsOnTile(int32_t, int32_t) const { return false; }

    bool markedToDie = false;
    bool deleted = false;
    // Set only while DeleteAll takes the object off the lists.
    bool leavingLists = false;
    int32_t x = 0;
    int32_t y = 0;
    float lightInner = 0.0f;
    float lightOuter = 0.0f;
    int32_t lastX = 0;
    int32_t lastY = 0;
    bool blocks = false;
    bool persistent = false;
    bool isPlayer = false;
    float lightFalloff = 0.0f;
    // Set by every join of the light list and never cleared: an object without it is not listed.
    bool isLightSource = false;
    bool collides = false;
    bool enemyMark = false;
    float brightness = 1.0f;
    int32_t width = 1;
    int32_t height = 1;
    bool crateLike = false;
    bool isNPC = false;
};

}  // namespace ossar
