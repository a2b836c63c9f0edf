// The base of the non-player characters.
#pragma once

#include <cstdint>
#include <string_view>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class NPC : public Enemy {
public:
    void Update() override;
    // The shared set-up of every NPC kind, after Enemy::New and the NPC mark: cage images, the
    // definition, then the NPC list.
    void New(int32_t x, int32_t y, int32_t level, std::u16string_view definition, bool isCaged,
             bool isGlassCage);
    // Off the NPC list, then the enemy's death.
    void Die() override;
    void Delete() override;

    bool caged = false;
    bool wasCaged = false;
    bool glassCage = false;
    Ref<Sprite> cageFront;
    Ref<Sprite> cageBack;
    bool isMainShopkeeper = false;
    int32_t speechCounter = 0;
    bool greeted = false;
    bool saysHi = true;

    // The line the NPC says at the current speech count; empty between lines.
    String SpeechLine() const;

private:
    void greetInLobby();
};

}  // namespace ossar
