/*
 * Keeps a mole tied to at most one dirt mound. A mound left behind is marked unattached before the
 * link is dropped, whether the mole moved or is being deleted.
 */
#include "levellib/enemies/Mole.h"

#include "levellib/tiles/MoleDirt.h"

namespace ossar {

void Mole::Delete() {
    if (Ref<MoleDirt> mound = dirtMound.get()) mound->attached = false;
    dirtMound.reset();
    Enemy::Delete();
}

Ref<MoleDirt> Mole::PlaceDirtMound() {
    Ref<MoleDirt> mound = dirtMound.get();
    if (mound && mound->x == x && mound->y == y) return mound;
    if (mound) {
        mound->attached = false;
        dirtMound.reset();
    }
    mound = ossar::New<MoleDirt>()->New(x, y);
    dirtMound = mound;
    return mound;
}

}  // namespace ossar
