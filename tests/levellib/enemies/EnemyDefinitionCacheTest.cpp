/*
 * Checks that the cache calls its reader once per name and level as long as the same document is
 * asked for, and starts over when the document changes.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/EnemyDefinitionCache.h"

namespace ossar {
namespace {

TEST(EnemyDefinitionCache, ReadsOncePerNameAndLevelOfOneDocument) {
    const Ref<XMLDoc> first = XMLDoc::Create(u"first");
    const Ref<XMLDoc> second = XMLDoc::Create(u"second");
    struct Ask {
        const Ref<XMLDoc>* source;
        const char16_t* name;
        int32_t level;
        int32_t expectedId;  // the number of the read that made the definition
    };
    const Ref<XMLDoc> none;
    // The cache serves one document at a time: once second has been asked for, the level 1 bat of
    // first is read again as number 5 instead of coming back as number 1. An empty reference
    // counts as a source of its own and is cached in the same way.
    const Ask asks[] = {
        {&first, u"bat", 1, 1}, {&first, u"bat", 1, 1},  {&first, u"bat", 2, 2},  {&first, u"skeleton", 1, 3},
        {&first, u"bat", 2, 2}, {&second, u"bat", 1, 4}, {&second, u"bat", 1, 4}, {&first, u"bat", 1, 5},
        {&none, u"bat", 1, 6},  {&none, u"bat", 1, 6},   {&first, u"bat", 1, 7},
    };
    EnemyDefinitionCache cache;
    int32_t reads = 0;
    for (const Ask& ask : asks) {
        const EnemyDefinition& definition = cache.Get(*ask.source, ask.name, ask.level, [&reads] {
            EnemyDefinition read;
            read.typeId = ++reads;
            return read;
        });
        EXPECT_EQ(definition.typeId, ask.expectedId) << toUtf8(ask.name) << ' ' << ask.level;
    }
}

}  // namespace
}  // namespace ossar
