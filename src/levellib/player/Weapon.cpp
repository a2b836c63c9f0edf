#include "levellib/player/Weapon.h"

#include <algorithm>
#include <array>

#include "levellib/items/Item.h"
#include "levellib/xml/XMLNode.h"

namespace ossar {

namespace {
constexpr std::array<std::u16string_view, 14> kDaggers = {
    u"weapon_dagger",          u"weapon_golden_dagger",
    u"weapon_titanium_dagger", u"weapon_obsidian_dagger",
    u"weapon_blood_dagger",    u"weapon_glass_dagger",
    u"weapon_dagger_shard",    u"weapon_dagger_jeweled",
    u"weapon_dagger_frost",    u"weapon_dagger_phasing",
    u"weapon_flower",          u"weapon_fangs",
    u"weapon_dagger_electric", u"weapon_eli"};
constexpr std::array<std::u16string_view, 6> kSpears = {u"weapon_spear",          u"weapon_golden_spear",
                                                        u"weapon_titanium_spear", u"weapon_obsidian_spear",
                                                        u"weapon_blood_spear",    u"weapon_glass_spear"};
constexpr std::array<std::u16string_view, 3> kNotThrown = {u"weapon_flower", u"weapon_fangs", u"weapon_eli"};

template <size_t N>
bool listed(const std::array<std::u16string_view, N>& names, std::u16string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr float kSwipeDisplayValue = 1000.0f;

Ref<Sprite> swipe(const char16_t* image) {
    Ref<Sprite> sprite = Sprite::New(image);
    sprite->SetDepth(kSwipeDisplayValue);
    return sprite;
}

struct SpearSwipes {
    std::u16string_view name;
    const char16_t* spear;
    const char16_t* dagger;
};
constexpr std::array<SpearSwipes, 5> kSpearSwipes = {{
    {u"weapon_obsidian_spear", u"swipes/swipe_spear_obsidian.png", u"swipes/swipe_dagger_obsidian.png"},
    {u"weapon_blood_spear", u"swipes/swipe_spear_blood.png", u"swipes/swipe_dagger_blood.png"},
    {u"weapon_titanium_spear", u"swipes/swipe_spear_titanium.png", u"swipes/swipe_dagger_titanium.png"},
    {u"weapon_glass_spear", u"swipes/swipe_spear_glass.png", u"swipes/swipe_dagger_glass.png"},
    {u"weapon_golden_spear", u"swipes/swipe_spear_golden.png", u"swipes/swipe_dagger_golden.png"},
}};

const char16_t* daggerSwipe(std::u16string_view name) {
    if (name == u"weapon_obsidian_dagger") return u"swipes/swipe_dagger_obsidian.png";
    if (name == u"weapon_blood_dagger") return u"swipes/swipe_dagger_blood.png";
    if (name == u"weapon_titanium_dagger") return u"swipes/swipe_dagger_titanium.png";
    if (name == u"weapon_glass_dagger" || name == u"weapon_dagger_shard")
        return u"swipes/swipe_dagger_glass.png";
    if (name == u"weapon_golden_dagger") return u"swipes/swipe_dagger_gold.png";
    return u"swipes/swipe_dagger.png";
}
}  // namespace

bool Weapon::IsDaggerName(std::u16string_view weaponName) { return listed(kDaggers, weaponName); }

bool Weapon::IsSpearName(std::u16string_view weaponName) { return listed(kSpears, weaponName); }

bool Weapon::IsThrowable() const { return IsSpear() || (IsDagger() && !listed(kNotThrown, name)); }

Weapon& Weapon::Init(const String& weaponName) {
    kind = kInitialisedKind;
    name = weaponName;
    if (name == Item::kNoItem) return *this;
    XMLNode* node = Item::GetItemNode(name);
    // Frame count and image size are read as the game does; nothing here keeps them.
    (void)node->GetAttributeInt(u"numFrames");
    (void)node->GetAttributeInt(u"imageW", 24);
    (void)node->GetAttributeInt(u"imageH", 24);
    if (IsDagger()) {
        initDagger();
    } else if (IsSpear()) {
        initSpear();
    }
    attackValueCopy = attackValue6;
    itemImage = Sprite::New(node->GetValue());
    itemImage->SetDepth(10000.0f);
    if (glowImage) glowImage->SetDepth(9998.0f);
    return *this;
}

void Weapon::initDagger() {
    if (name == u"weapon_obsidian_dagger") obsidian = true;
    kind = kDaggerKind;
    swipeImages[0] = swipe(daggerSwipe(name));
    points.push_back(New<WeaponPoint>());
    hasPoints = true;
    glowImage = Sprite::New(u"items/weaponglow_dagger.png");
}

void Weapon::initSpear() {
    isSpear = true;
    const char16_t* spearImage = u"swipes/swipe_spear.png";
    const char16_t* daggerImage = u"swipes/swipe_dagger.png";
    for (const SpearSwipes& row : kSpearSwipes) {
        if (row.name != name) continue;
        spearImage = row.spear;
        daggerImage = row.dagger;
    }
    if (name == u"weapon_obsidian_spear") {
        obsidian = true;
        obsidianSpear = true;
    }
    kind = kSpearKind;
    attackValue7 = 6;
    attackValue1 = 4;
    swipeImages[0] = swipe(spearImage);
    secondSwipeImages[0] = swipe(daggerImage);
    // The game's point constructor would give each point its linked list; the tip needs it here.
    Ref<WeaponPoint> tip = New<WeaponPoint>();
    tip->linkedPoints = New<std::vector<Ref<WeaponPoint>>>();
    tip->linkedPoints->push_back(New<WeaponPoint>());
    points.push_back(tip);
    hasPoints = true;
    glowImage = Sprite::New(u"items/weaponglow_spear.png");
}

}  // namespace ossar
