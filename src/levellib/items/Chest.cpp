/*
 * Creates chests, settles what they hold and registers them in the shared chest list, which the
 * counting and finding functions search. Without a run seed the choice waits for the first
 * GetContents call, so the contents field can still read no_item before that. Update removes
 * chests that the run flags bar and builds a preview for others. ChestContents makes the choices
 * of item, colour and image.
 */
#include "levellib/items/Chest.h"

#include "levellib/game/RunState.h"
#include "levellib/items/ChestContents.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/PlayerQueries.h"

namespace ossar {

namespace {
// Shared by the count and find functions so that both agree on what unfilled means.
bool unfilled(const Chest& chest, bool inSecretRoom) {
    return !chest.isSaleChest && chest.inSecretRoom == inSecretRoom && chest.contents == Item::kNoItem &&
           !chest.hidden;
}

int32_t countUnfilled(bool inSecretRoom) {
    int32_t count = 0;
    for (const Ref<Chest>& chest : itemLists().chests.ToArray())
        count += unfilled(*chest, inSecretRoom) ? 1 : 0;
    return count;
}

Ref<Chest> findUnfilled(bool inSecretRoom) {
    return itemLists().chests.FindFirst([&](const Chest& chest) { return unfilled(chest, inSecretRoom); });
}
}  // namespace

Ref<Chest> Chest::New(int32_t atX, int32_t atY, std::u16string_view chestContents, bool isHidden,
                      bool isLocked, bool secretRoom, int32_t chestColour) {
    Entity::New();
    x = atX;
    y = atY;
    hidden = isHidden;
    contents = String(chestContents);
    // A seed of -1 leaves the choice to GetContents. This step must come before SettleColour,
    // which may derive the colour from the contents.
    if (contents == Item::kNoItem && runState().runSeed != -1)
        contents = ChestContents::ChooseChestItem(chestColour);
    colour = ChestContents::SettleColour(contents, isLocked, chestColour);
    sprite = Sprite::New(ChestContents::ImageOf(colour));
    spriteYOffset = 6.0f;
    collides = true;
    inSecretRoom = secretRoom;
    locked = isLocked;
    lockedAgain = isLocked;
    Ref<Chest> me = self<Chest>();
    itemLists().chests.Add(me);
    return me;
}

const String& Chest::GetContents() {
    // A locked chest draws from the locked pool and ignores its colour. The result is stored, so
    // later calls return the same name unless the choice itself gave no_item.
    if (contents == Item::kNoItem)
        contents = locked ? ChestContents::ChooseLockedChestItem() : ChestContents::ChooseChestItem(colour);
    return contents;
}

void Chest::Die() {
    if (deleted) return;
    itemLists().chests.RemoveAll(this);
    DieAsEntity();
}

void Chest::Update() {
    const int32_t runFlags = runState().runFlags;
    // Reads the field rather than calling GetContents, so checking the rules does not force a
    // choice.
    const String slot = Item::GetSlotOfItem(contents);
    if ((runFlags & 0x8000) != 0 || (slot == u"weapon" && (runFlags & 0xD6) != 0) ||
        (slot == u"shovel" && (runFlags & 0x10) != 0)) {
        Die();
        return;
    }
    // The test for a missing preview keeps the sprite and bouncer from being rebuilt on later
    // updates.
    if (IsVisible() && playerQueries().AnyPlayerHasItem(u"head_monocle") && !preview) {
        ItemData data;
        // GetContents settles the contents here, before the image name below is built from the
        // field.
        data.Load(*Item::GetItemNode(GetContents()));
        previewXOff = data.xOff;
        previewYOff = data.yOff;
        preview = Sprite::New(u"items/" + contents);
        previewBouncer = ossar::New<Bouncer>();
        previewBouncer->New(-2.5f, 0.0f, 1.5f, 40);
    }
    Entity::Update();
}

int32_t Chest::CountUnfilledChests() { return countUnfilled(true); }
Ref<Chest> Chest::FindUnfilledChest() { return findUnfilled(true); }
int32_t Chest::CountUnfilledChestsB() { return countUnfilled(false); }
Ref<Chest> Chest::FindUnfilledChestB() { return findUnfilled(false); }

Ref<Chest> PlaceSecretRoomChest(int32_t x, int32_t y) {
    const String contents = ChestContents::ChooseSecretRoomItem();
    return ossar::New<Chest>()->New(x, y, contents, true, false, true, 0);
}

}  // namespace ossar
