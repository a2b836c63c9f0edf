/*
 * Builds sprites whose image name is only a view, so each name is interned first unless it is a
 * literal.
 */
#include "levellib/game/Sprite.h"

#include "levellib/runtime/InternedText.h"

namespace ossar {

Ref<Sprite> Sprite::New(std::u16string_view imageName) { return WithStoredName(InternText(imageName)); }

Ref<Sprite> Sprite::WithStoredName(std::u16string_view storedName) {
    // Qualified because the class's own New hides the free template.
    Ref<Sprite> sprite = ossar::New<Sprite>();
    sprite->imageName = storedName;
    return sprite;
}

Ref<Sprite> Sprite::NewAtDepth(std::u16string_view imageName, float depth) {
    Ref<Sprite> sprite = New(imageName);
    sprite->SetDepth(depth);
    return sprite;
}

}  // namespace ossar
