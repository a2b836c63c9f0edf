#include "levellib/game/Sprite.h"

#include <utility>

namespace ossar {

Ref<Sprite> Sprite::New(String imageName) {
    Ref<Sprite> sprite = ossar::New<Sprite>();
    sprite->imageName = std::move(imageName);
    return sprite;
}

Ref<Sprite> Sprite::NewAtDepth(String imageName, float depth) {
    Ref<Sprite> sprite = New(std::move(imageName));
    sprite->SetDepth(depth);
    return sprite;
}

}  // namespace ossar
