/*
 * Holds the one shared TileStatics, created on first use and reset in place.
 */
#include "levellib/tiles/TileStatics.h"

namespace ossar {

TileStatics& tileStatics() {
    static TileStatics statics;
    return statics;
}

void ResetTileStatics() { tileStatics() = TileStatics(); }

}  // namespace ossar
