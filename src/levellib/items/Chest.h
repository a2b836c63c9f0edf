// A chest on a floor: its contents, decided at creation in a seeded run and otherwise when first
// asked, and its colour.
#pragma once

#include "levellib/enemies/Entity.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class Chest : public Entity {
public:
    Ref<Chest> New(int32_t x, int32_t y, std::u16string_view chestContents, bool isHidden, bool isLocked,
                   bool secretRoom, int32_t chestColour);
    // The contents, chosen now if still "no_item".
    const String& GetContents();
    void Die() override;
    // Gameplay: dies in runs whose rules bar its contents; a visible chest makes its contents
    // preview once a player wears head_monocle.
    void Update() override;

    // Chests of the list that are no sale chests, still hold "no_item" and are not hidden: in
    // secret rooms, and (B) elsewhere.
    static int32_t CountUnfilledChests();
    static Ref<Chest> FindUnfilledChest();
    static int32_t CountUnfilledChestsB();
    static Ref<Chest> FindUnfilledChestB();

    String contents{u"no_item"};
    bool locked = false;
    int32_t colour = 0;
    bool lockedAgain = false;
    bool inSecretRoom = false;
    bool isSaleChest = false;
    bool loaderFlag = false;  // set only by the level loader
    Ref<Sprite> preview;
    int32_t previewXOff = 0;
    int32_t previewYOff = 0;
    Ref<Bouncer> previewBouncer;
};

// A hidden secret-room chest holding a chest item three levels deeper.
Ref<Chest> PlaceSecretRoomChest(int32_t x, int32_t y);

}  // namespace ossar
