/*
 * Builds a lit bomb by running the ordinary item set-up and then changing what differs.
 */
#include "levellib/items/Bomb.h"

#include "levellib/items/ItemLists.h"

namespace ossar {

Ref<Bomb> Bomb::New(int32_t atX, int32_t atY, const Ref<Entity>& bombOwner, bool /*playSound*/, bool bombFlag,
                    std::u16string_view bombCause) {
    Item::New(atX, atY, u"bomb", false, -1, false);
    // Set after Item::New; it makes GetItemsAt pass over the bomb.
    pickable = false;
    owner = bombOwner;
    fuse = 3;
    flag = bombFlag;
    cause = String(bombCause);
    Ref<Bomb> me = self<Bomb>();
    itemLists().bombs.Add(me);
    return me;
}

void Bomb::Die() { Item::Die(); }

}  // namespace ossar
