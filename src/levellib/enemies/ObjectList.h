// A level list of objects: appended at the end, walked from the front.
//
// The list owns its objects. A pass visits the objects appended while it runs and skips those
// removed under it, so a pass may kill the object it stands on, or others. Removal by value
// removes every entry holding the object; an index from object to its entries makes it cost
// no scan, so tearing down a floor of tens of thousands of tiles stays linear. Removed entries
// leave holes that are squeezed out when no pass is running.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "levellib/runtime/Object.h"
#include "levellib/runtime/PointerIndex.h"

namespace ossar {

template <class T>
class ObjectList {
public:
    void Add(Ref<T> object) {
        if (!object) return;
        const T* key = object.get();
        const auto position = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::move(object));
        ++live_;
        if (!first_.Insert(key, position)) extra_.emplace(key, position);
    }

    // Starts fetching what an Add of the object reads, for a caller with other work before it.
    void PrefetchAdd(const T* object) const { first_.Prefetch(object); }

    // Removes every entry holding the object; an object that is not listed is not found.
    void RemoveAll(const T* object) {
        // Most calls ask about objects not listed (a tile on the light list): that answer stays
        // inline and cheap.
        if (const uint32_t* found = first_.Find(object)) removeListed(object, *found);
    }

    bool Contains(const T* object) const { return first_.Contains(object); }
    int32_t Count() const { return live_; }
    bool IsEmpty() const { return live_ == 0; }

    Ref<T> First() const {
        for (const Ref<T>& slot : slots_)
            if (slot) return slot;
        return nullptr;
    }

    // Takes the first object off the list.
    Ref<T> TakeFirst() {
        Ref<T> first = First();
        if (first) removeOneEntry(first.get());
        return first;
    }

    // The object at a place in list order (0 the first): ToArray()[place] without the copy; null
    // when there is no such place.
    Ref<T> At(int32_t place) const {
        if (place < 0 || place >= live_) return nullptr;
        if (slots_.size() == static_cast<size_t>(live_)) return slots_[static_cast<size_t>(place)];
        for (const Ref<T>& slot : slots_)
            if (slot && place-- == 0) return slot;
        return nullptr;
    }

    // The objects in list order.
    std::vector<Ref<T>> ToArray() const {
        std::vector<Ref<T>> out;
        out.reserve(static_cast<size_t>(live_));
        for (const Ref<T>& slot : slots_)
            if (slot) out.push_back(slot);
        return out;
    }

    void Clear() {
        first_.Clear();
        extra_.clear();
        live_ = 0;
        if (passes_ > 0) {
            for (Ref<T>& slot : slots_) slot.reset();
        } else {
            std::vector<Ref<T>>().swap(slots_);
        }
    }

    // Calls visit(const Ref<T>&) for each object in list order, including those appended during
    // the pass and excluding those removed before the pass reached them.
    template <class Visit>
    void ForEach(Visit&& visit) {
        PassGuard guard(*this);
        for (size_t i = 0; i < slots_.size(); ++i) {
            // A long list's objects lie apart in memory: fetch a few ahead of the visit.
            if (i + kFetchAhead < slots_.size()) __builtin_prefetch(slots_[i + kFetchAhead].get());
            Ref<T> object = slots_[i];
            if (object) visit(object);
        }
    }

    // Calls visit(const T&) for each object in list order, without holding a reference to it; the
    // visit must not change the list.
    template <class Visit>
    void ForEachReadOnly(Visit&& visit) const {
        for (const Ref<T>& slot : slots_)
            if (slot) visit(*slot);
    }

    // The first object for which test(const T&) holds, in list order.
    template <class Test>
    Ref<T> FindFirst(Test&& test) const {
        for (const Ref<T>& slot : slots_)
            if (slot && test(*slot)) return slot;
        return nullptr;
    }

    // Removes every entry whose object passes test(const T&), in one pass over the list.
    template <class Test>
    void RemoveIf(Test&& test) {
        bool removed = false;
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i] && test(*slots_[i])) {
                vacate(static_cast<uint32_t>(i));
                removed = true;
            }
        }
        if (!removed) return;
        if (passes_ == 0) squeeze();
        indexAll();
    }

    // Stable sort by less(a, b); never called during a pass.
    template <class Less>
    void StableSort(Less&& less) {
        if (passes_ > 0) return;
        squeeze();
        std::stable_sort(slots_.begin(), slots_.end(),
                         [&](const Ref<T>& a, const Ref<T>& b) { return less(*a, *b); });
        reindex();
    }

private:
    static constexpr size_t kFetchAhead = 8;
    class PassGuard {
    public:
        explicit PassGuard(ObjectList& list) : list_(list) { ++list_.passes_; }
        ~PassGuard() {
            if (--list_.passes_ == 0) list_.squeezeWhenIdle();
        }
        PassGuard(const PassGuard&) = delete;
        PassGuard& operator=(const PassGuard&) = delete;

    private:
        ObjectList& list_;
    };

    [[gnu::noinline]] void removeListed(const T* object, uint32_t firstPosition) {
        vacate(firstPosition);
        first_.Erase(object);
        if (!extra_.empty()) {
            auto [begin, end] = extra_.equal_range(object);
            for (auto it = begin; it != end; ++it) vacate(it->second);
            extra_.erase(begin, end);
        }
        squeezeWhenIdle();
    }

    void vacate(uint32_t position) {
        slots_[position].reset();
        --live_;
    }

    void removeOneEntry(const T* object) {
        auto [begin, end] = extra_.equal_range(object);
        if (begin == end) {
            RemoveAll(object);
            return;
        }
        // The earliest entry goes: it is the indexed first one; the next earliest takes its place.
        uint32_t* found = first_.Find(object);
        vacate(*found);
        auto earliest =
            std::min_element(begin, end, [](const auto& a, const auto& b) { return a.second < b.second; });
        *found = earliest->second;
        extra_.erase(earliest);
        squeezeWhenIdle();
    }

    void squeezeWhenIdle() {
        const size_t holes = slots_.size() - static_cast<size_t>(live_);
        if (passes_ == 0 && holes > 64 && holes > static_cast<size_t>(live_)) {
            squeeze();
            reindex();
        }
    }

    void squeeze() { slots_.erase(std::remove(slots_.begin(), slots_.end(), nullptr), slots_.end()); }

    void reindex() {
        // Each object listed once: only the positions move.
        if (extra_.empty() && first_.Size() == slots_.size()) {
            for (size_t i = 0; i < slots_.size(); ++i)
                *first_.Find(slots_[i].get()) = static_cast<uint32_t>(i);
            return;
        }
        indexAll();
    }

    void indexAll() {
        first_.Clear();
        extra_.clear();
        for (size_t i = 0; i < slots_.size(); ++i) {
            const T* key = slots_[i].get();
            if (key && !first_.Insert(key, static_cast<uint32_t>(i)))
                extra_.emplace(key, static_cast<uint32_t>(i));
        }
    }

    std::vector<Ref<T>> slots_;
    PointerIndex<T> first_;
    std::unordered_multimap<const T*, uint32_t> extra_;
    int32_t live_ = 0;
    int32_t passes_ = 0;
};

}  // namespace ossar
