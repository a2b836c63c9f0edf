// Memory and work of deep documents and of many text runs, counted by this program's own
// allocation functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "levellib/xml/XMLParser.h"

namespace {

struct Counts {
    size_t live = 0;
    size_t peak = 0;
    size_t allocated = 0;
    size_t calls = 0;
};
Counts counts;

// Each block carries its size in front, so that a release knows what it gives back.
constexpr size_t kHeader = alignof(std::max_align_t);

void* allocate(size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<size_t*>(block) = size;
    counts.live += size;
    counts.allocated += size;
    ++counts.calls;
    if (counts.live > counts.peak) counts.peak = counts.live;
    return block + kHeader;
}

void release(void* pointer) {
    if (!pointer) return;
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    counts.live -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

}  // namespace

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* pointer) noexcept { release(pointer); }
void operator delete[](void* pointer) noexcept { release(pointer); }
void operator delete(void* pointer, size_t) noexcept { release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { release(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { release(pointer); }

namespace ossar {
namespace {

struct Cost {
    size_t peakBytes = 0;
    size_t allocatedBytes = 0;
    size_t allocations = 0;
};

String nested(int depth) {
    String text;
    for (int i = 0; i < depth; ++i) text += u"<a>";
    for (int i = 0; i < depth; ++i) text += u"</a>";
    return text;
}

String repeatedPath(int segments) {
    String path = u"a";
    for (int i = 1; i < segments; ++i) path += u"/a";
    return path;
}

// Parses `depth` nested elements and asks for the innermost by its path, and for its path.
Cost parseAndQuery(int depth) {
    const String text = nested(depth);
    const String innerPath = repeatedPath(depth);
    const Counts before = counts;
    counts.peak = counts.live;
    {
        auto doc = ParseXML(text, nullptr, 0);
        EXPECT_TRUE(doc);
        if (!doc) return {};
        XMLNode* inner = doc->GetChildAtPath(repeatedPath(depth - 1));
        EXPECT_TRUE(inner->IsValid());
        EXPECT_FALSE(inner->HasChildren());
        EXPECT_EQ(inner->GetPath(), innerPath);
        EXPECT_EQ(inner->GetParent()->GetChildAtPath(u"a"), inner);
    }
    return {counts.peak - before.live, counts.allocated - before.allocated, counts.calls - before.calls};
}

// Twice the depth costs about twice as much, not four times.
TEST(XMLDepth, CostGrowsLinearlyWithNesting) {
    const Cost small = parseAndQuery(10000);
    const Cost large = parseAndQuery(20000);
    EXPECT_LT(large.peakBytes, small.peakBytes * 5 / 2) << small.peakBytes << " -> " << large.peakBytes;
    EXPECT_LT(large.allocatedBytes, small.allocatedBytes * 5 / 2)
        << small.allocatedBytes << " -> " << large.allocatedBytes;
    EXPECT_LT(large.allocations, small.allocations * 5 / 2)
        << small.allocations << " -> " << large.allocations;
    EXPECT_LT(large.peakBytes, size_t{64} << 20) << "20,000 elements need far less than 64 MiB";
}

// Short text runs between child elements of a parent with the given name.
String textRuns(const String& parentName, int runs) {
    String text = u"<" + parentName + u">";
    for (int i = 0; i < runs; ++i) text += u"x<b/>";
    return text + u"</" + parentName + u">";
}

Cost parseCost(const String& text) {
    const Counts before = counts;
    counts.peak = counts.live;
    {
        auto doc = ParseXML(text, nullptr, 0);
        EXPECT_TRUE(doc);
        if (!doc) return {};
        XMLNode* text = doc->GetFirstChild(true);
        EXPECT_TRUE(text->IsText());
        EXPECT_EQ(text->GetName(), doc->GetName()) << "a text node answers with its parent's name";
        EXPECT_EQ(text->GetLowerName(), doc->GetLowerName());
        EXPECT_EQ(doc->GetChild(doc->GetName(), true), text);
    }
    return {counts.peak - before.live, counts.allocated - before.allocated, counts.calls - before.calls};
}

// Text nodes share their parent's name: a long name costs once, not once per text run.
TEST(XMLTextRuns, CostDoesNotGrowWithTheParentsNameLength) {
    const int runs = 10000;
    const Cost shortName = parseCost(textRuns(u"P", runs));
    const Cost longName = parseCost(textRuns(String(200, u'P'), runs));
    EXPECT_LT(longName.peakBytes, shortName.peakBytes + 16384)
        << shortName.peakBytes << " -> " << longName.peakBytes;
    EXPECT_LT(longName.allocations, shortName.allocations + 16)
        << shortName.allocations << " -> " << longName.allocations;
}

}  // namespace
}  // namespace ossar
