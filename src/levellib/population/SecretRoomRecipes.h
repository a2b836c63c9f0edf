// The recipes of an ordinary secret room, shared by the three fill variants.
#pragma once

#include <cstdint>

#include "levellib/runtime/Object.h"
#include "levellib/runtime/Point.h"

namespace ossar {

class RoomData;

// A: zone 2; B: every zone but 2 and 4; C: zone 4.
enum class SecretVariant { A, B, C };

// A free interior cell of the secret room (floor type 19 allowed), or null.
Ref<Point> SecretRoomPoint(const RoomData& room);
// The run flag that turns the secret rooms' bombs into coins.
constexpr int32_t kCoinsForBombsFlag = 0x10;
// "resource_coin0" with 10 x min(depth, 3) + 15 coins.
void PlaceSecretCoins(int32_t x, int32_t y);

enum class SecretRecipe { Crates, Cross, Chest, TrapRoom, Enemies };

// The recipe that h (0..100) selects for the room.
SecretRecipe SecretRecipeOf(SecretVariant variant, const RoomData& room, int32_t h);
void FillOrdinarySecretRoom(SecretVariant variant, const RoomData& room, int32_t h);

void PlaceSecretCrates(const RoomData& room);
void PlaceSecretCross(SecretVariant variant, const RoomData& room);
void PlaceSecretChest(SecretVariant variant, const RoomData& room);
void PlaceSecretTrapRoom(SecretVariant variant, const RoomData& room);
void PlaceSecretEnemies(SecretVariant variant, const RoomData& room, int32_t h);
void PlaceSecretLoot(SecretVariant variant, const RoomData& room);

}  // namespace ossar
