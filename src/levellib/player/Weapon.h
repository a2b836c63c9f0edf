// The wielded weapon of a player and the kinds of weapon items by name.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "levellib/game/Sprite.h"
#include "levellib/runtime/Object.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class WeaponPoint {
public:
    Ref<std::vector<Ref<WeaponPoint>>> linkedPoints;
};

class Weapon {
public:
    static constexpr int32_t kDaggerKind = 6;
    static constexpr int32_t kSpearKind = 8;
    static constexpr int32_t kInitialisedKind = 9;

    Weapon& Init(const String& weaponName);

    static bool IsDaggerName(std::u16string_view weaponName);
    static bool IsSpearName(std::u16string_view weaponName);
    bool IsDagger() const { return IsDaggerName(name); }
    bool IsSpear() const { return IsSpearName(name); }
    bool IsThrowable() const;

    // Kinds this library never wields.
    bool IsLongsword() const { return false; }
    bool IsBroadsword() const { return false; }
    bool IsBow() const { return false; }
    bool IsCrossbow() const { return false; }
    bool IsWhip() const { return false; }
    bool IsFlail() const { return false; }
    bool IsCat() const { return false; }
    bool IsRapier() const { return false; }
    bool IsBlunderbuss() const { return false; }
    bool IsRifle() const { return false; }
    bool IsAxe() const { return false; }
    bool IsHarp() const { return false; }
    bool IsWarhammer() const { return false; }
    bool IsStaff() const { return false; }
    bool IsCutlass() const { return false; }
    bool IsKeepable() const { return false; }

    int32_t kind = 0;
    String name = u"weapon_dagger";
    bool obsidian = false;
    std::map<int32_t, Ref<Sprite>> swipeImages;
    std::vector<Ref<WeaponPoint>> points;
    bool hasPoints = false;
    Ref<Sprite> glowImage;
    int32_t attackValue1 = 3;
    int32_t attackValue2 = 0;
    int32_t attackValue3 = 0;
    bool attackFlag = false;
    int32_t attackValue5 = 0;
    int32_t attackValue6 = 1;
    int32_t attackValue7 = 0;
    std::map<int32_t, Ref<Sprite>> secondSwipeImages;
    int32_t value2 = 2;
    bool isSpear = false;
    bool obsidianSpear = false;
    int32_t value3 = 3;
    int32_t attackValueCopy = 1;
    Ref<Sprite> itemImage;

private:
    void initDagger();
    void initSpear();
};

}  // namespace ossar
