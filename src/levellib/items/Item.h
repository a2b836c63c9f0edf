// An item lying on a floor, and the item code known by item name: the element of the game data
// that defines an item, the rules that decide whether it may appear in the current run, and the
// run counts that item choice keeps. Every function reads the current game-data document.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "levellib/enemies/Entity.h"
#include "levellib/items/ItemData.h"
#include "levellib/runtime/Text.h"
#include "levellib/xml/XMLNode.h"

namespace ossar {

struct ItemRecord;

class Item : public Entity {
public:
    Item() { name = String(kNoItem); }

    // The entity (Item.cpp).
    // Registers the item and fills it from its element ("food_1" for an unknown name); a coin
    // pile absorbs the amounts of the coin piles on its tile, any other item that bobs draws
    // its bouncer's two numbers. Counts the item in the run and appends it to the level items.
    // data -1 takes the element's data attribute.
    Ref<Item> New(int32_t x, int32_t y, std::u16string_view itemName, bool dropped, int32_t data,
                  bool keepOnPickup);
    void Die() override;
    // Forgets the origin once no player in play stands on it, then the entity's update.
    void Update() override;
    bool IsVisible() override { return false; }
    // A coin pile of more than 49 on the first three floors turns into a leprechaun after eight
    // moves on a free tile.
    virtual void Move();
    // Removes the other choice items within 5 tiles of the one taken, unless it lies in the
    // special-room area below (150, 150) while a player wears ring_shadows.
    static void RemoveNearbyChoiceItems(const Item& taken);
    // Move on every item of the level that is not a bomb, in list order.
    static void MoveAllItems();
    bool HasFlag(std::u16string_view attribute) const { return ItemHasFlag(name, attribute); }
    bool HasTrueAttribute(std::u16string_view attribute) const {
        return IsAttributeTrue(*GetItemNode(name), attribute);
    }
    // The items at the tile other than except that are live, pickable and not resting where
    // they were dropped, in list order.
    static std::vector<Ref<Item>> GetItemsAt(int32_t x, int32_t y, const Item* except);
    // A coin at the tile, else the first pickable item other than except not resting on its origin.
    static Ref<Item> GetItemAt(int32_t x, int32_t y, const Item* except);
    // Flags every live pickable coin pile for removal and answers the sum of their amounts.
    static int32_t ClaimAllCoins();
    // The smallest sale price on the floor as an integer (saturating), 999999 without sale
    // items (SaleItem.cpp).
    static int32_t GetCheapestSaleCost();

    // Pickup by a player (ItemPickup.cpp).
    // The name of the item taken, or "no_item" when the player may not take it. A kept item
    // stays and rests on its tile; any other dies.
    virtual String Pickup(Player& player);
    // The answer of a refused pickup: "no_item", nothing changed.
    static String RefusePickup(Item& item, Player& player);

    static constexpr int32_t kNoOrigin = -100000;
    bool keepOnPickup = false;
    int32_t quantity = 1;
    bool hideQuantity = false;
    int32_t data = -1;
    int32_t diamondCost = 0;
    int32_t diamondDealable = 0;
    int32_t coinCost = 0;
    int32_t quantityYOff = 0;
    int32_t originX = kNoOrigin;
    int32_t originY = kNoOrigin;
    bool hasOrigin = false;
    int32_t frames2 = 1;
    bool pickable = true;
    bool forSale = false;
    bool soldForDiamonds = false;
    bool choiceItem = false;
    int32_t leprechaunTimer = 8;
    // Lobby and look marks that the pickup reads; nothing in the library sets them.
    bool mystery = false;
    bool takenAsOrdinary = false;
    bool cleanedItem = false;
    bool dealerItem = false;
    Ref<const ItemData> itemData;  // shared with the record it was placed from

    // The name of no item (an empty slot or chest) and the fallback of item choice.
    static constexpr std::u16string_view kNoItem = u"no_item";
    static constexpr std::u16string_view kHoardGold = u"resource_hoard_gold";

    // The element and its attributes (ItemAttributes.cpp).
    // The element "items/<name>", or the document's null node.
    static XMLNode* GetItemNode(std::u16string_view name);
    // The record of that element (of its null node for an unknown name), as the element is now.
    static const ItemRecord& GetItemRecord(std::u16string_view name);
    static String GetSlot(const XMLNode& node);
    static String GetSlotOfItem(std::u16string_view name);
    // The Boolean flag rule: "true" in any letter case, or the integer 1.
    static bool ItemHasFlag(std::u16string_view name, std::u16string_view attribute);
    // The strict flag rule: the value upper-cased is "TRUE"; 1 is false.
    static bool IsAttributeTrue(const XMLNode& node, std::u16string_view attribute);
    static int32_t GetDataOfItem(std::u16string_view name);
    static int32_t GetCoinCost(std::u16string_view name);
    static String GetDisplayName(std::u16string_view name);
    static bool IsRealItem(std::u16string_view name);
    // Once per game start: the image table and empty pool slots.
    static void InitItemData();

    // Whether the item may appear in the current run (ItemClassification.cpp).
    static bool IsItemAllowed(const XMLNode& item);
    static bool IsItemNameAllowed(std::u16string_view name);
    static bool IsProtectionItem(const XMLNode& item);
    static bool IsHealthItem(const XMLNode& item);
    static bool IsPainItem(const XMLNode& item);
    static bool IsDamageItem(const XMLNode& item);
    static bool IsGoldItem(const XMLNode& item);
    static bool IsCourageItem(const XMLNode& item);
    static bool IsCharismaItem(const XMLNode& item);
    // 2 body, weapon and feet; 3 spell, ring and scrolls; 1 the rest.
    static bool IsOfCategory(std::u16string_view name, int32_t category);

    // Run counts and item choice (ItemChoice.cpp).
    static bool HasRunCountAtLeast(std::u16string_view name, int32_t n);
    static void IncrementRunCount(std::u16string_view name);
    // spawnFlag has no influence on the result.
    static String GetRandomItem(std::u16string_view requiredFlag, int32_t level,
                                std::u16string_view chanceType, int32_t category, bool spawnFlag,
                                std::u16string_view slot, bool variant);
    static String GetRandomItemInClass(std::u16string_view requiredFlag, int32_t level,
                                       std::u16string_view chanceType, bool spawnFlag,
                                       std::u16string_view slot, bool variant);

    // Random item rolls (ItemRolls.cpp).
    // One RandomIntInRange(0, 5): food_1 to food_4, food_carrot, food_cookies.
    static String GetRandomFood();
    // d = replay draw 0..100: from 46 a locked-chest item of the level; below, a food by a
    // second replay draw 0..150 and the luck items the players hold.
    static String GetRandomCrateItem(int32_t level);
};

// The elements under "items" whose attribute is "True" by the document's query matching.
Ref<XMLNode::NodeList> GetItemsWithFlag(std::u16string_view attribute);

// The names of all item elements and "mystery": which item names are known.
std::set<String>& itemImages();

}  // namespace ossar
