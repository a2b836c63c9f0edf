// The document's path table: every element under its full path ("root/child/grandchild"),
// each path's elements in order of creation.
//
// Paths are held as a tree of their "/"-separated segments, so that an element costs one entry
// of its own name however deep it sits; a path's text is built only when asked for. Two paths
// share an entry exactly when their texts are equal.
#pragma once

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <string_view>

#include "levellib/runtime/Text.h"

namespace ossar {

class XMLNode;

class XMLPathTable {
public:
    struct Entry {
        const Entry* parent = nullptr;
        std::u16string_view segment;  // the parent's key of this entry
        std::map<String, Entry*, std::less<>> children;
        std::list<XMLNode*> elements;
    };

    XMLPathTable() = default;
    XMLPathTable(const XMLPathTable&) = delete;
    XMLPathTable& operator=(const XMLPathTable&) = delete;

    // The entry of the path base + "/" + relative, made when missing; a null base stands for
    // the empty path. Without a base, Root(path) gives the entry of the path itself.
    Entry* Extend(Entry* base, std::u16string_view relative);
    Entry* Root(std::u16string_view path);
    // The same walks without making anything: null when no element was ever at that path.
    const Entry* Find(const Entry* base, std::u16string_view relative) const;
    const Entry* FindRoot(std::u16string_view path) const;

    static String PathText(const Entry* entry);

private:
    Entry* child(Entry* entry, std::u16string_view segment);
    Entry* walk(Entry* from, std::u16string_view path);
    static const Entry* findChild(const Entry* entry, std::u16string_view segment);
    static const Entry* findWalk(const Entry* from, std::u16string_view path);

    Entry top_;  // above every path: its children are the paths' first segments
    std::deque<Entry> entries_;
};

}  // namespace ossar
