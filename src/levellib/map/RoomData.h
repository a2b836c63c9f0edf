// The records the map builders keep per room and per secret-room candidate.
#pragma once

#include <cstdint>

#include "levellib/map/Rect.h"

namespace ossar {

class RoomData {
public:
    RoomData() = default;
    RoomData(int32_t px, int32_t py, int32_t pw, int32_t ph, int32_t k, bool exit)
        : x(px), y(py), w(pw), h(ph), kind(k), exitRoom(exit) {}

    Ref<Rect> GetRect() const { return New<Rect>(x, y, w, h); }
    Ref<Point> GetPosition() const { return NewPoint(x, y); }
    Ref<Point> GetSize() const { return NewPoint(w, h); }

    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    // 0 ordinary (1, 2 other plans), 3 shop, 4 start, 5 secret, 6 boss, 7 rock secret, -1 none.
    int32_t kind = 0;
    bool exitRoom = false;
};

struct SecretRoomData {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    // A tile of the candidate's block is marked cracked.
    bool cracked = false;
};

}  // namespace ossar
