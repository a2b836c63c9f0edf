#include "levellib/game/Sprite.h"

namespace ossar {

Ref<Sprite> Sprite::New(const String& imageName) {
    Ref<Sprite> sprite = ossar::New<Sprite>();
    sprite->imageName = imageName;
    return sprite;
}

}  // namespace ossar
