// An item of the game, known by its name: the element of the game data that defines it, the
// rules that decide whether it may appear in the current run, and the run counts that item
// choice keeps. Every function reads the current game-data document.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>

#include "levellib/runtime/Text.h"
#include "levellib/xml/XMLNode.h"

namespace ossar {

class Item {
public:
    // The name of no item (an empty slot or chest) and the fallback of item choice.
    static constexpr std::u16string_view kNoItem = u"no_item";
    static constexpr std::u16string_view kHoardGold = u"resource_hoard_gold";

    // The element and its attributes (ItemAttributes.cpp).
    // The element "items/<name>", or the document's null node.
    static XMLNode* GetItemNode(std::u16string_view name);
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
};

// The elements under "items" whose attribute is "True" by the document's query matching.
Ref<XMLNode::NodeList> GetItemsWithFlag(std::u16string_view attribute);

// The names of all item elements and "mystery": which item names are known.
std::set<String>& itemImages();

}  // namespace ossar
