#include "levellib/game/Sprite.h"

namespace ossar {

Ref<Sprite> Sprite::New(const String& imageName) {
    Ref<Sprite> sprite = ossar::New<Sprite>();
    sprite->imageName = imageName;
    return sprite;
}

Ref<Sprite> Sprite::NewAtDepth(const String& imageName, float depth) {
    Ref<Sprite> sprite = New(imageName);
    sprite->SetDepth(depth);
    return sprite;
}

}  // namespace ossar
