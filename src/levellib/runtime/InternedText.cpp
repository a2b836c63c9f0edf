#include "levellib/runtime/InternedText.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace ossar {

namespace {
// The shared table; nodes never move, so views into them stay valid.
std::u16string_view internShared(std::u16string_view text) {
    static std::mutex guard;
    static std::set<std::u16string, std::less<>> table;
    const std::lock_guard lock(guard);
    auto found = table.find(text);
    if (found == table.end()) found = table.emplace(text).first;
    return *found;
}

// Each thread remembers the texts it last interned by their source address; a hit is checked
// by content, so a reused address with other text falls through to the table.
struct RecentText {
    const char16_t* source = nullptr;
    std::u16string_view stored;
};
constexpr size_t kRecent = 256;
}  // namespace

std::u16string_view InternText(std::u16string_view text) {
    // Plain data: a thread that reaches it registers nothing to run at its exit.
    static constinit thread_local std::array<RecentText, kRecent> recent{};
    const auto address = reinterpret_cast<uintptr_t>(text.data());
    RecentText& slot = recent[static_cast<size_t>((address * 0x9E3779B97F4A7C15ull) >> 56) % kRecent];
    if (slot.source == text.data() && slot.stored.size() == text.size() &&
        std::memcmp(slot.stored.data(), text.data(), text.size() * sizeof(char16_t)) == 0)
        return slot.stored;
    const std::u16string_view stored = internShared(text);
    slot = RecentText{text.data(), stored};
    return stored;
}

}  // namespace ossar
