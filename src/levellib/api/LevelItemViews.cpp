// The item part of the level view: floor items, chests, crates, then the item-holding enemies.
#include <cmath>

#include "levellib/api/EnemyViewKind.h"
#include "levellib/api/LevelView.h"
#include "levellib/enemies/Crate.h"
#include "levellib/enemies/Gargoyle.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/TrapChest.h"
#include "levellib/items/Chest.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/SaleChest.h"
#include "levellib/items/SaleItem.h"
#include "levellib/items/SalePrice.h"

namespace ossar {

namespace {
// Crate types 0 to 2 become kinds 5 to 7, straight after the floor items' 0 and the chests' 1 to
// 4.
constexpr uint8_t kCrateKinds = 5;
// Written as 8 - 5 so that adding the gargoyle's level gives its kind: level 5 becomes 8 and level
// 6 becomes 9.
constexpr uint8_t kGargoyleKindBase = 8 - 5;
constexpr std::u16string_view kCoinName = u"resource_coin";

// A new record at the entity's tile; the padding stays zero, so equal floors give equal bytes.
ItemView& AddItemView(LevelDataRecord& record, const Entity& entity, std::u16string_view name, uint8_t kind) {
    ItemView& view = record.items.emplace_back();
    view.x = static_cast<int16_t>(entity.x);
    view.y = static_cast<int16_t>(entity.y);
    view.kind = kind;
    // Each item pushes exactly one name, so itemNames[i] belongs to items[i]; a record added
    // without its name would shift all the later pairs.
    record.itemNames.push_back(narrowLowBytes(name));
    return view;
}

void AddFloorItem(LevelDataRecord& record, const Item& item) {
    ItemView& view = AddItemView(record, item, item.name, 0);
    if (const auto* sale = dynamic_cast<const SaleItem*>(&item)) {
        // Both prices stay 0 for an item that is not a SaleItem.
        view.price = SaturatingInt32(sale->GetCost());
        // The doubling is done in double and narrowed afterwards: 1,500,000,000 becomes
        // 3,000,000,000, which no int32 could hold.
        view.doubleDiamondPrice = SaturatingInt32(static_cast<double>(sale->price.diamondPrice) * 2.0);
    }
    // Only coins export their data as an amount; for other items the field stays 0.
    if (item.name == kCoinName) view.amount = item.data;
    view.flagA = item.choiceItem ? 1 : 0;
}

// Colours 2 to 4 are their own kind and anything else becomes 1, so a colour of 0 or 7 cannot pass
// for a floor item or a crate type.
uint8_t ChestKind(int32_t colour) { return colour >= 2 && colour <= 4 ? static_cast<uint8_t>(colour) : 1; }

void AddChest(LevelDataRecord& record, const Chest& chest) {
    ItemView& view = AddItemView(record, chest, chest.contents, ChestKind(chest.colour));
    if (const auto* sale = dynamic_cast<const SaleChest*>(&chest)) view.price = sale->cost;
    view.flagA = chest.loaderFlag ? 1 : 0;
    view.flagB = chest.hidden ? 1 : 0;
}

// The contents, then ",spell" and ",food" where they hold an item.
String CrateText(const Crate& crate) {
    String text = crate.contents;
    // An absent extra leaves no gap: contents "a" with no spell and food "b" gives "a,b". The
    // first part is copied without the kNoItem test.
    for (const String* extra : {&crate.contents2, &crate.contents3})
        if (*extra != Item::kNoItem) text += u"," + *extra;
    return text;
}

void AddCrate(LevelDataRecord& record, const Crate& crate) {
    // A type outside 0 to 2 gets no record, since its sum would run into other kinds: type 3 would
    // give 8, a gargoyle's.
    if (crate.crateType < 0 || crate.crateType > 2) return;
    ItemView& view =
        AddItemView(record, crate, CrateText(crate), static_cast<uint8_t>(kCrateKinds + crate.crateType));
    if (crate.contentsChosen) view.amount = crate.contentsCode;
}

// The kind is the level plus 9, for levels 1, 2, 3 and 6 only. 0 means no item record here; levels
// 4 and 5 fall there because ListedAsEnemy puts them among the enemies.
uint8_t TrapChestKind(int32_t level) {
    switch (level) {
        case 1:
            return 10;
        case 2:
            return 11;
        case 3:
            return 12;
        case 6:
            return 15;
        default:
            return 0;
    }
}

void AddHoldingEnemy(LevelDataRecord& record, const Enemy& enemy) {
    // The static casts below rely on ViewKindOf naming a holder only for enemies of that class.
    // The level tests mirror ListedAsEnemy, so change the two together or an enemy is listed twice
    // or not at all.
    switch (ViewKindOf(enemy).holder) {
        case EnemyViewKind::Holder::kGargoyle:
            if (enemy.level == 5 || enemy.level == 6)
                AddItemView(record, enemy, static_cast<const Gargoyle&>(enemy).itemName,
                            static_cast<uint8_t>(kGargoyleKindBase + enemy.level));
            break;
        case EnemyViewKind::Holder::kTrapChest:
            if (const uint8_t kind = TrapChestKind(enemy.level); kind != 0)
                AddItemView(record, enemy, static_cast<const TrapChest&>(enemy).contents.contents, kind);
            break;
        case EnemyViewKind::Holder::kNone:
            break;
    }
}
}  // namespace

void AddItemViews(LevelDataRecord& record) {
    itemLists().levelItems.ForEach([&](const Ref<Item>& item) { AddFloorItem(record, *item); });
    itemLists().chests.ForEach([&](const Ref<Chest>& chest) { AddChest(record, *chest); });
    // The crate list holds plain entities, so the cast filters out whatever is not a Crate.
    levelLists().crates.ForEach([&](const Ref<Entity>& entity) {
        if (const auto* crate = dynamic_cast<const Crate*>(entity.get())) AddCrate(record, *crate);
    });
    levelLists().enemies.ForEach([&](const Ref<Enemy>& enemy) { AddHoldingEnemy(record, *enemy); });
}

}  // namespace ossar
