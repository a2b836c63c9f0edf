/*
 * Keeps paths as a tree of segments and turns an entry back into its text. Extend and Root descend
 * through walk and child, which make missing entries; Find and FindRoot descend through findWalk
 * and findChild, which make none.
 */
#include "levellib/xml/XMLPathTable.h"

#include <vector>

namespace ossar {

namespace {

// The segments of a path text in order: "a/b" gives a, b; "" gives one empty segment.
template <typename Visit>
void forEachSegment(std::u16string_view path, Visit&& visit) {
    for (;;) {
        const size_t slash = path.find(u'/');
        visit(path.substr(0, slash));
        if (slash == std::u16string_view::npos) return;
        path.remove_prefix(slash + 1);
    }
}

}  // namespace

XMLPathTable::Entry* XMLPathTable::child(Entry* entry, std::u16string_view segment) {
    auto it = entry->children.find(segment);
    if (it != entry->children.end()) return it->second;
    // A deque never moves its elements when it grows at the end, so the entry pointers kept in the
    // maps stay valid.
    Entry& made = entries_.emplace_back();
    // With top_ left out of the parent chain, PathText ends at the first segment.
    made.parent = entry == &top_ ? nullptr : entry;
    // The view refers to the map's own key, which stays put for the node's life, not to the
    // caller's text.
    made.segment = entry->children.emplace(String(segment), &made).first->first;
    return &made;
}

XMLPathTable::Entry* XMLPathTable::walk(Entry* from, std::u16string_view path) {
    forEachSegment(path, [&](std::u16string_view segment) { from = child(from, segment); });
    return from;
}

const XMLPathTable::Entry* XMLPathTable::findChild(const Entry* entry, std::u16string_view segment) {
    // A miss carries through the remaining segments of findWalk as null.
    if (!entry) return nullptr;
    auto it = entry->children.find(segment);
    return it == entry->children.end() ? nullptr : it->second;
}

const XMLPathTable::Entry* XMLPathTable::findWalk(const Entry* from, std::u16string_view path) {
    forEachSegment(path, [&](std::u16string_view segment) { from = findChild(from, segment); });
    return from;
}

XMLPathTable::Entry* XMLPathTable::Root(std::u16string_view path) { return walk(&top_, path); }

XMLPathTable::Entry* XMLPathTable::Extend(Entry* base, std::u16string_view relative) {
    // A null base starts at the empty first segment: "a" gives "/a" here, but "a" through Root.
    return walk(base ? base : child(&top_, u""), relative);
}

const XMLPathTable::Entry* XMLPathTable::FindRoot(std::u16string_view path) const {
    return findWalk(&top_, path);
}

const XMLPathTable::Entry* XMLPathTable::Find(const Entry* base, std::u16string_view relative) const {
    return findWalk(base ? base : findChild(&top_, u""), relative);
}

String XMLPathTable::PathText(const Entry* entry) {
    std::vector<const Entry*> chain;
    size_t length = 0;
    for (; entry; entry = entry->parent) {
        chain.push_back(entry);
        // One extra per segment covers the slashes: "a/bc" reserves 5 for 4 characters.
        length += entry->segment.size() + 1;
    }
    String text;
    text.reserve(length);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) text += u'/';
        text += (*it)->segment;
    }
    return text;
}

}  // namespace ossar
