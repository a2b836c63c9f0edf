#include "levellib/xml/XMLAttributeIndex.h"

namespace ossar {

namespace {
constexpr size_t kFirstSize = 8;
}  // namespace

uint32_t XMLAttributeIndex::HashLowered(std::u16string_view name) {
    uint32_t hash = 2166136261u;
    for (char16_t c : name) hash = (hash ^ lowerChar(c)) * 16777619u;
    return hash;
}

const XMLAttribute* XMLAttributeIndex::Find(std::u16string_view name) const {
    if (count_ == 0) return nullptr;
    const uint32_t hash = HashLowered(name);
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.attribute) return nullptr;
        if (slot.hash == hash && equalsLowered(name, slot.attribute->id)) return slot.attribute;
    }
}

void XMLAttributeIndex::Add(const XMLAttribute& attribute) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    place(HashLowered(attribute.id), attribute);
    ++count_;
}

void XMLAttributeIndex::Rebuild(const Attributes& attributes) {
    slots_.clear();
    count_ = 0;
    for (const auto& [key, attribute] : attributes) Add(attribute);
}

void XMLAttributeIndex::place(uint32_t hash, const XMLAttribute& attribute) {
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].attribute) i = (i + 1) & mask;
    slots_[i] = Slot{hash, &attribute};
}

void XMLAttributeIndex::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? kFirstSize : 2 * old.size(), Slot{});
    for (const Slot& slot : old) {
        if (slot.attribute) place(slot.hash, *slot.attribute);
    }
}

}  // namespace ossar
