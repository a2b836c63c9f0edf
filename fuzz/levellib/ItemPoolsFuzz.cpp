// Feeds arbitrary bytes as game data to the item code: the first four bytes are the run flags,
// the rest the XML text. Pools are built and walked by every kind of request.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"
#include "levellib/items/ChestContents.h"
#include "levellib/items/CrateContents.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/PoolCandidates.h"
#include "levellib/items/SalePrice.h"
#include "levellib/items/ShopItemChoice.h"
#include "levellib/runtime/Random.h"
#include "levellib/xml/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ossar;
    // The flags need four whole bytes; exactly four leaves an empty XML text, which is still
    // parsed.
    if (size < 4) return 0;
    int32_t runFlags;
    std::memcpy(&runFlags, data, 4);
    XMLError error;
    Ref<XMLDoc> doc =
        ParseXML(widen(std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4)), &error, 1);
    // Returns before any global is touched, so rejected text leaves nothing to clean up.
    if (!doc) return 0;
    gameDataDocument() = doc;
    // The reset drops what an earlier input left in the run state, and must come before the flags
    // are stored or it would wipe them.
    runState() = RunState();
    runState().runFlags = runFlags;
    // Seeding from the input makes the random draws repeat when the same input is run again.
    SeedRandom(runFlags);
    Item::InitItemData();
    GenerateItemPools();
    // The masks below turn the negative level into valid small numbers: -1 gives 3 for level & 3,
    // 1 for level & 1 and 7 for level & 7.
    for (int32_t level = -1; level <= 8; ++level) {
        for (const char16_t* type : {u"chestChance", u"lockedChestChance", u"anyChest", u"shopChance",
                                     u"lockedShopChance", u"urnChance"}) {
            const String name = Item::GetRandomItem(u"", level, type, level & 3, false, u"", level & 1);
            Item::IsItemNameAllowed(name);
            SalePrice price;
            price.coinCost = Item::GetCoinCost(name);
            price.soldForDiamonds = (level & 1) != 0;
            price.RefreshCost();
            SaturatingInt32(price.GetCost());
        }
        ChooseShopItem(level, u"shopChance");
        ChestContents::SettleColour(u"no_item", false, 0);
        CrateContents crate;
        crate.type = level & 7;
        crate.GetContents();
    }
    // These stores outlive the call, so they are emptied before the next input runs in the same
    // process.
    ResetShopPicks();
    itemPools().Clear();
    PoolCandidates::Forget();
    gameDataDocument().reset();
    return 0;
}
