// The tests a free-point search applies to its candidates, with the search's record of the cells
// already tried.
//
// A search only reads the level, so the objects on the cells cannot change while it runs. When a
// candidate in the search's window first passes the map lookups, one pass over the object lists
// marks the occupied cells of the window and every later candidate costs a lookup; a candidate
// outside the window is tested against the lists directly. The answers are the same either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace ossar {

class RenderableObject;

struct CandidateChecks {
    bool occupied = true;
    bool exit = true;
    bool trap = true;
    bool avoidLiquid = true;
    bool allowNextToWall = true;
    bool allowType19 = false;
};

// The cells x0..x1 by y0..y1 (inclusive) where the search's candidates may fall.
struct CandidateWindow {
    int64_t x0 = 0;
    int64_t y0 = 0;
    int64_t x1 = -1;
    int64_t y1 = -1;
};

class CandidateTests {
public:
    CandidateTests(const CandidateChecks& checks, const CandidateWindow& window);
    ~CandidateTests();
    CandidateTests(const CandidateTests&) = delete;
    CandidateTests& operator=(const CandidateTests&) = delete;

    // True the first time the search meets the cell. Searches try a cell per draw: inline.
    bool FirstVisit(int32_t x, int32_t y) {
        if (!inWindow(x, y)) return firstVisitOutside(x, y);
        uint8_t& cell = cells_[indexOf(x, y)];
        if (cell & kTried) return false;
        cell |= kTried;
        return true;
    }
    // Every switched-on test passes.
    bool Passes(int32_t x, int32_t y);

private:
    static constexpr uint8_t kTried = 1;
    static constexpr uint8_t kTaken = 2;

    bool inWindow(int32_t x, int32_t y) const {
        return windowed_ && x >= window_.x0 && x <= window_.x1 && y >= window_.y0 && y <= window_.y1;
    }
    size_t indexOf(int32_t x, int32_t y) const {
        return static_cast<size_t>((y - window_.y0) * width_ + (x - window_.x0));
    }
    bool firstVisitOutside(int32_t x, int32_t y);
    bool tilesAllow(int32_t x, int32_t y) const;
    bool objectsAllowDirect(int32_t x, int32_t y) const;
    void markTakenCells();
    // Whether any cell of the object's footprint lies in the window (most objects stand elsewhere).
    // The position is tested before the size: they lie on different cache lines, and most objects
    // stand beyond the window's right or bottom side.
    template <class Object>
    bool meetsWindow(const Object& object) const {
        return object.x <= window_.x1 && object.y <= window_.y1 &&
               int64_t{object.x} + object.width - 1 >= window_.x0 &&
               int64_t{object.y} + object.height - 1 >= window_.y0;
    }
    void markFootprint(const RenderableObject& object);
    void markCell(int64_t x, int64_t y);

    CandidateChecks checks_;
    CandidateWindow window_;
    bool windowed_ = false;
    int64_t width_ = 0;
    std::vector<uint8_t> cells_;
    std::unordered_set<uint64_t> triedOutside_;
    bool marked_ = false;
};

}  // namespace ossar
