// The shrine part of the level view.
#include "levellib/api/LevelView.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/population/Shrine.h"

namespace ossar {

void AddShrineViews(LevelDataRecord& record) {
    levelLists().shrines.ForEach([&](const Ref<Entity>& entity) {
        // The shrine list holds plain entities; one that is not a Shrine is skipped before a view
        // is added, so no blank record is left behind and the views can be fewer than the entries.
        const auto* shrine = dynamic_cast<const Shrine*>(entity.get());
        if (!shrine) return;
        ShrineView& view = record.shrines.emplace_back();
        view.x = static_cast<int16_t>(shrine->x);
        view.y = static_cast<int16_t>(shrine->y);
        view.kind = static_cast<uint8_t>(shrine->kind);
    });
}

}  // namespace ossar
