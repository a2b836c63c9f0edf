/*
 * Maps graphics IDs to bound objects.
 */
#include "client/graphics/Graphics.h"

namespace qorc {

SlotRegistry<Graphics*> boundGraphics;

std::int32_t bindGFX(Graphics& graphics) { return boundGraphics.add(&graphics); }

void unbindGFX(std::int32_t id) { boundGraphics.remove(id); }

Graphics* getGFX(std::int32_t id) {
    // find points at the slot, so it is tested before the stored pointer is read.
    Graphics** slot = boundGraphics.find(id);
    return slot != nullptr ? *slot : nullptr;
}

}  // namespace qorc
