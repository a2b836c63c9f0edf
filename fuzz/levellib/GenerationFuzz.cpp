// Bytes become a generation request: every field of the record, a seed text of any bytes and up
// to eight item-count pairs, run through the worker with the game-data fixture loaded. Every
// request must end with a ready slot whose view is well formed, and an empty view only with an
// error line.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "levellib/api/OssarLevel.h"
#include "levellib/runtime/Print.h"
#include "levellib/support/GameDataFixture.h"
#include "levellib/support/ViewChecks.h"

namespace {

// Cursor over the fuzz input that does not read past its end. Each read consumes what it returns,
// so the order of calls decides which bytes reach which field.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    template <class T>
    T take() {
        // Starting from zero lets a short input fill only part of the value: an int32_t taken with
        // two bytes left gets those two, and its other two stay zero.
        T value{};
        const size_t n = std::min(sizeof value, size_);
        if (n == 0) return value;
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }
    // The length is a wish, cut to what is left. The text may hold zero bytes, and a reader of its
    // c_str() stops at the first one.
    std::string text(size_t length) {
        length = std::min(length, size_);
        if (length == 0) return {};
        std::string out(reinterpret_cast<const char*>(data_), length);
        data_ += length;
        size_ -= length;
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
};

// Counts the error lines printed since the last take(). The lock lets write() run on another
// thread than the one that calls take().
class ErrorLines final : public ossar::PrintSink {
public:
    void write(std::string_view line) override {
        std::lock_guard lock(mutex_);
        if (line.find("OssarLevel error") != std::string_view::npos) ++count_;
    }
    int take() {
        std::lock_guard lock(mutex_);
        // Reading also resets the count, so one input's errors cannot excuse the next input's
        // empty view.
        return std::exchange(count_, 0);
    }

private:
    std::mutex mutex_;
    int count_ = 0;
};

// Exactly eight names, so the mask pick & 7 below cannot index outside the array.
const char* const kFixtureNames[] = {"weapon_dagger",    "food_1",         "bomb",         "ring_might",
                                     "armor_heavyplate", "resource_coin5", "shovel_basic", "no_item"};

// Leaves seedText, itemCounts and numItemCounts to the caller, which owns the storage they point
// to. Reordering the reads changes what an already saved input means.
void FillRecord(Bytes& in, OssarLevel_GenerationParameters& r) {
    r.zone = in.take<int8_t>();
    r.floor = in.take<int8_t>();
    r.forcedBoss = in.take<int8_t>();
    r.upgradeEnemies = in.take<uint8_t>();
    r.twoMinibossesPerExit = in.take<uint8_t>();
    r.zoneBuilderOption = in.take<uint8_t>();
    r.minibossVariantA = in.take<uint8_t>();
    r.minibossVariantB = in.take<uint8_t>();
    r.runFlags = in.take<int32_t>();
    r.shopkeeperDead = in.take<uint8_t>();
    r.ghostDepth = in.take<int32_t>();
    r.ghostFloor = in.take<int32_t>();
    for (int16_t& e : r.startEnemies) e = in.take<int16_t>();
    for (int16_t& e : r.carriedEnemies) e = in.take<int16_t>();
    for (uint8_t& b : r.bossesFought) b = in.take<uint8_t>();
    for (uint8_t& s : r.shrinesSeen) s = in.take<uint8_t>();
    r.altShopPlaced = in.take<uint8_t>();
}

// Polls every 200 microseconds and gives up with null after 60 seconds, which the caller treats as
// a failure.
const LevelDataView* WaitForView(int slot) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (const LevelDataView* view = OssarLevel_getLevelData(slot)) return view;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return nullptr;
}

ErrorLines& Errors() {
    // The static initialiser runs once per process, on the first input. The sink is installed
    // before OssarLevel_init so that lines printed during loading reach it too.
    static ErrorLines* errors = [] {
        static ErrorLines lines;
        ossar::setPrintSink(&lines);
        OssarLevel_init(ossar::test::GameDataFixtureText().c_str());
        return &lines;
    }();
    return *errors;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ErrorLines& errors = Errors();
    Bytes in(data, size);
    OssarLevel_GenerationParameters record;
    OssarLevel_makeDefaultParameters(&record);
    FillRecord(in, record);
    // The length byte is consumed before the text, giving up to 255 bytes. The string is a named
    // local because the record keeps only a pointer to it.
    const std::string seed = in.text(in.take<uint8_t>());
    record.seedText = seed.c_str();
    std::vector<std::string> names;
    std::vector<ItemCountPair> pairs(in.take<uint8_t>() % 9);
    // The pairs hold c_str() pointers into these strings, and a reallocation would move short
    // strings stored inside their objects. Reserving first keeps the pointers valid.
    names.reserve(pairs.size());
    for (ItemCountPair& pair : pairs) {
        const auto pick = in.take<uint8_t>();
        // The high bit chooses between a known name and raw bytes: 0x83 gives entry 3,
        // "ring_might", while 0x05 takes the next five input bytes as the name.
        names.push_back(pick & 0x80 ? kFixtureNames[pick & 7] : in.text(pick & 0x0F));
        pair = ItemCountPair{};
        pair.name = names.back().c_str();
        pair.count = in.take<int8_t>();
    }
    record.itemCounts = pairs.empty() ? nullptr : pairs.data();
    record.numItemCounts = static_cast<int32_t>(pairs.size());

    const int slot = OssarLevel_generateLevel(&record);
    if (slot < 0) {
        if (errors.take() == 0) std::abort();  // a refusal is always reported
        return 0;
    }
    const LevelDataView* view = WaitForView(slot);
    if (!view) std::abort();
    const std::string fault = ossar::test::FindViewFault(*view, ossar::test::IsFixtureItem);
    if (!fault.empty()) {
        std::fprintf(stderr, "malformed view: %s\n", fault.c_str());
        std::abort();
    }
    // Taken for every finished level, not just an empty one, so that the count is back at zero for
    // the next input.
    const bool reported = errors.take() > 0;
    if (ossar::test::IsEmptyView(*view) && !reported) std::abort();
    // Freed only after the last use of view.
    OssarLevel_freeLevel(slot);
    return 0;
}
