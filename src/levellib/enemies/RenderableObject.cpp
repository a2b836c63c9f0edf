/*
 * Keeps the render and light lists in step with the deleted mark, for one object or many at once.
 */
#include "levellib/enemies/RenderableObject.h"

#include "levellib/enemies/LevelLists.h"

namespace ossar {

void RenderableObject::Delete() {
    levelLists().render.RemoveAll(this);
    if (isLightSource) levelLists().lights.RemoveAll(this);
    deleted = true;
}

// The lists may hold the last reference, so the caller must keep every object alive until the
// final loop ends. Marking first lets one pass per list remove them all.
void RenderableObject::DeleteAll(const std::vector<RenderableObject*>& objects) {
    for (RenderableObject* object : objects) object->leavingLists = true;
    const auto isLeaving = [](const RenderableObject& object) { return object.leavingLists; };
    levelLists().render.RemoveIf(isLeaving);
    levelLists().lights.RemoveIf(isLeaving);
    for (RenderableObject* object : objects) {
        object->leavingLists = false;
        object->deleted = true;
    }
}

void RenderableObject::MakeLightSource(float inner, float outer, float falloff) {
    lightInner = inner;
    lightOuter = outer;
    lightFalloff = falloff;
    isLightSource = true;
    // A repeated call adds another entry; RemoveAll later takes out all of them.
    levelLists().lights.Add(shared_from_this());
}

}  // namespace ossar
