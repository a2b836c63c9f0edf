/*
 * Holds the attribute index of a node against the node's own name-ordered map, which serves as the
 * reference through slowFind. Random sets and removals, copied nodes and names built to collide
 * are looked up both ways, with the case of the letters changed at will. Answers are compared as
 * pointers, so the index has to return the very entry in the map and not an equal one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "levellib/support/CollidingNames.h"
#include "levellib/xml/XMLAttributeIndex.h"
#include "levellib/xml/XMLDoc.h"

namespace ossar {
namespace {

// The answer of the name-ordered map, which the index must always give.
const XMLAttribute* slowFind(const XMLNode& node, std::u16string_view name) {
    // The map is asked for the lower-case name, so its keys must be stored in lower case for this
    // to be the right answer.
    const auto found = node.Attributes().find(toLower(name));
    return found == node.Attributes().end() ? nullptr : &found->second;
}

// Names that share letters, differ only in case or length, are empty, long, or not ASCII.
std::vector<String> nameChoices() {
    std::vector<String> names = {u"",
                                 u"a",
                                 u"A",
                                 u"ab",
                                 u"Ab",
                                 u"aB",
                                 u"slot",
                                 u"SLOT",
                                 u"Slot ",
                                 u"data",
                                 u"Data1",
                                 u"chestChance",
                                 u"lockedChestChance",
                                 u"LOCKEDCHESTCHANCE",
                                 u"\u00c4",
                                 u"\u00e4",
                                 u"x\u0100",
                                 u"x\u0101",
                                 String(60, u'Q'),
                                 String(60, u'q') + u"r"};
    // Adds n0, n7919, n15838 and so on up to n625601, which brings the list to 100 names of
    // differing length.
    for (int i = 0; i < 80; ++i) names.push_back(u"n" + fromInt(i * 7919));
    return names;
}

String recased(const String& name, std::mt19937& random) {
    String out = name;
    // The case is drawn for each character on its own, so u"slot" may come out as u"sLOt". One
    // number is used per character, and a seed therefore replays the same run.
    for (char16_t& c : out) c = random() % 2 ? upperChar(c) : lowerChar(c);
    return out;
}

TEST(XMLAttributeIndex, FindsWhatTheMapHoldsThroughSetsAndRemovals) {
    const std::vector<String> names = nameChoices();
    for (uint32_t seed : {1u, 2u, 3u, 17u, 99u, 2024u}) {
        auto doc = XMLDoc::Create(u"r");
        XMLNode* node = doc->AddChild(u"e");
        std::mt19937 random(seed);
        for (int step = 0; step < 600; ++step) {
            const String& name = names[random() % names.size()];
            // About one step in four removes, often a name that isn't there; the others add a name
            // or overwrite it under another spelling.
            if (random() % 4 == 0)
                node->RemoveAttribute(recased(name, random));
            else
                node->SetAttribute(recased(name, random), fromInt(step));
            // Drawn apart from the name just changed, so absent names are asked for as well.
            // Checking after each step makes an index left out of date fail close to the change
            // that caused it.
            const String query = recased(names[random() % names.size()], random);
            ASSERT_EQ(node->FindAttribute(query), slowFind(*node, query))
                << "seed " << seed << " step " << step << " " << toUtf8(query);
        }
        // The random queries may have missed some names, so the final state is checked for all of
        // them.
        for (const String& name : names) {
            const String query = recased(name, random);
            EXPECT_EQ(node->FindAttribute(query), slowFind(*node, query))
                << "seed " << seed << " " << toUtf8(query);
        }
    }
}

TEST(XMLAttributeIndex, CopiesAndTheNullNodeAnswerLikeTheirMaps) {
    auto doc = XMLDoc::Create(u"r");
    XMLNode* source = doc->AddChild(u"e", u"One=1&two=2&THREE=3");
    // Removed before the copy is made, so the copy must not find it, whether it takes over an
    // index or builds its own.
    source->RemoveAttribute(u"two");
    XMLNode* copy = doc->AddChildCopy(source, true);
    for (const char16_t* query : {u"one", u"ONE", u"two", u"three", u"Three", u"four"}) {
        EXPECT_EQ(copy->FindAttribute(query), slowFind(*copy, query)) << toUtf8(query);
        // The null node has no attributes and answers null even for names that the copy holds.
        EXPECT_EQ(doc->NullNode()->FindAttribute(query), nullptr);
    }
    EXPECT_EQ(copy->GetAttributeInt(u"three"), 3);
}

// Names that all land on one bucket of a table keyed by the low bits of their FNV-1a hashes cost a
// look-up no more comparisons than the depth of a balanced tree of them, found or not.
TEST(XMLAttributeIndex, CraftedNamesCostALogarithmicNumberOfComparisons) {
    const std::vector<std::string> names = test::CollidingNames(100000);
    ASSERT_EQ(names.size(), 100000u);
    const uint32_t bucket = test::Fnv1a(names.front()) & test::kCollidingBits;
    auto doc = XMLDoc::Create(u"r");
    XMLNode* node = doc->AddChild(u"e");
    for (const std::string& name : names) {
        // Checks the premise: if the names did not share their low hash bits, a low comparison
        // count further down would prove nothing.
        ASSERT_EQ(test::Fnv1a(name) & test::kCollidingBits, bucket) << name;
        node->SetAttribute(widen(name), u"1");
    }
    ASSERT_EQ(node->Attributes().size(), names.size());
    // 2^17 is 131072, enough for the 100000 names. Such a tree is at most twice 17 levels deep,
    // and the closing test for equality makes the bound 35.
    constexpr size_t kTreeDepthBound = 2 * 17 + 1;  // a red-black tree of under 2^17 keys, and the last test
    size_t most = 0;
    // Every 97th name gives 1031 samples spread over the list, each looked up twice.
    for (size_t i = 0; i < names.size(); i += 97) {
        String upper = widen(names[i]);
        for (char16_t& c : upper) c = upperChar(c);
        // The first query is a stored name in upper case, the second the same with a letter added,
        // so that look-ups with no match are counted too.
        for (const String& query : {upper, upper + u"x"}) {
            size_t comparisons = 0;
            const XMLAttribute* found = XMLAttributeIndex::Find(node->Attributes(), query, &comparisons);
            EXPECT_EQ(found, slowFind(*node, query));
            most = std::max(most, comparisons);
        }
    }
    // The bound is put on the costliest look-up, since an average could hide a few long searches.
    EXPECT_LE(most, kTreeDepthBound);
}

}  // namespace
}  // namespace ossar
