/*
 * Exercises attribute queries and the node tree on small documents, most of them parsed from
 * literals and some built by hand. The query tests split a query string into items and then test
 * those against parsed elements. The node tests look elements up by name, path or query, change
 * them, and read the result back through the getters, the path lookup or the exported text. Nodes
 * are handled as raw pointers taken from a document, so each test holds the document in a local
 * Ref while it uses them, and many checks compare those pointers to show that the same node came
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "levellib/xml/XMLAttributeQuery.h"
#include "levellib/xml/XMLParser.h"

namespace ossar {
namespace {

// A failed parse is recorded with the parser's message, but the null document is still returned.
// Most callers dereference it without a check, so literals passed here must be well formed.
Ref<XMLDoc> parse(std::u16string_view text) {
    XMLError error;
    auto doc = ParseXML(text, &error, kXMLTidyText);
    EXPECT_TRUE(doc) << toUtf8(error.ToString());
    return doc;
}

// Each query must yield exactly the listed items, in order. The rows cover separators, escapes and
// the difference between an empty value and no value.
TEST(XMLQuery, ParseForms) {
    struct Case {
        const char16_t* text;
        std::vector<std::tuple<String, String, bool, bool>> items;  // id, value, has value, special
    };
    // In `a=b=c` the second equals sign drops b and starts the value again, yet the closing one in
    // `a=x=` leaves x alone. `a=` at the very end has no value, whereas in `a=&b` the ampersand
    // ends the item and a gets an empty one. Dots and spaces fall out of an id, so `A.b c` becomes
    // `Abc` with its case kept. A lone backslash at the end stays in the value.
    const Case table[] = {
        {u"type=1", {{u"type", u"1", true, false}}},
        {u"&a=1", {{u"a", u"1", true, false}}},
        {u"a=1&&b=2", {{u"a", u"1", true, false}, {u"b", u"2", true, false}}},
        {u"a\\=b=1", {{u"a=b", u"1", true, false}}},
        {u"a=b=c", {{u"a", u"c", true, false}}},
        {u"a=x=", {{u"a", u"x", true, false}}},
        {u"a=&b", {{u"a", u"", true, false}, {u"b", u"", false, false}}},
        {u"a=", {{u"a", u"", false, false}}},
        {u"@value=x", {{u"value", u"x", true, true}}},
        {u"A.b c=V", {{u"Abc", u"V", true, false}}},
        {u"=a=1", {{u"a", u"1", true, false}}},
        {u"a=x\\", {{u"a", u"x\\", true, false}}},
        {u"", {}},
    };
    for (const auto& c : table) {
        XMLAttributeQuery query;
        query.Parse(c.text);
        std::vector<std::tuple<String, String, bool, bool>> got;
        // Items are copied into tuples so that one comparison covers their number, their order and
        // all four fields.
        for (const auto& item : query.items())
            got.emplace_back(item.id, item.value, item.hasValue, item.special);
        EXPECT_EQ(got, c.items) << toUtf8(c.text);
    }
}

// Attribute names match in any case, values only character by character.
TEST(XMLQuery, TestAgainstNodes) {
    auto doc = parse(u"<r><e TYPE=\"1\">x</e><e type=\"01\" a=\"q\"/></r>");
    auto* upper = doc->GetFirstChild();
    auto* padded = upper->NextSibling();
    auto pass = [](const char16_t* query, XMLNode* node) {
        XMLAttributeQuery q;
        q.Parse(query);
        return q.Test(*node);
    };
    EXPECT_TRUE(pass(u"type=1", upper));
    // "01" equals 1 as a number but not as text, so the node must be refused.
    EXPECT_FALSE(pass(u"type=1", padded));
    // `@value` is compared with the element's text, here x, and not with an attribute of that
    // name.
    EXPECT_TRUE(pass(u"@value=x", upper));
    EXPECT_FALSE(pass(u"@value=y", upper));
    // A special item other than `@value` does not hold the node back: `@other=y` passes although
    // nothing on the element matches it.
    EXPECT_TRUE(pass(u"@other=y", upper));
    // An item without a value only asks whether the attribute exists. The second element has a="q"
    // and passes, the first has no `a` and fails.
    EXPECT_TRUE(pass(u"a=", padded));
    EXPECT_FALSE(pass(u"a=", upper));
    EXPECT_TRUE(pass(u"", upper));
    EXPECT_FALSE(pass(u"a=Q", padded)) << "values compare exactly";
}

// Contrasts lookup by name, which ignores case, with lookup by path, which does not fold the
// caller's text, and pins what empty names and missing nodes give.
TEST(XMLNode, LookupsAndPaths) {
    auto doc = parse(u"<r><items><x id=\"1\"/><X id=\"2\"/></items><items><x id=\"3\"/></items>t</r>");
    EXPECT_EQ(doc->GetChildAtPath(u"items")->GetName(), u"items");
    EXPECT_FALSE(doc->GetChildAtPath(u"Items")->IsValid());
    EXPECT_FALSE(doc->GetChildAtPath(u"")->IsValid());
    // The element with id 3 sits in the second `items`, so the search must not stop at the first
    // element that has this path.
    EXPECT_EQ(doc->GetChildAtPathMatching(u"items/x", u"id=3")->GetAttribute(u"id"), u"3")
        << "elements of one path share one list";
    XMLNode* items = doc->GetChild(u"ITEMS");
    EXPECT_EQ(items->GetChildren(u"x")->size(), 2u);
    EXPECT_EQ(items->GetChildMatching(u"x", u"id=2")->GetName(), u"X");
    EXPECT_EQ(doc->GetChildren(u"items")->size(), 2u);
    EXPECT_EQ(doc->GetChildren(u"")->size(), 0u);
    // Three children are the two elements and the text t; the element-only list below leaves the
    // text out.
    EXPECT_EQ(doc->GetAllChildren(nullptr, true)->size(), 3u);
    EXPECT_EQ(doc->GetChildElements()->size(), 2u);
    // An empty name together with a query means any name, but only among direct children: neither
    // `items` has an id, while one x below the first does. With the query empty as well, nothing
    // matches.
    EXPECT_EQ(doc->GetChildrenMatching(u"", u"id=1")->size(), 0u);
    EXPECT_EQ(items->GetChildrenMatching(u"", u"id=1")->size(), 1u);
    EXPECT_EQ(items->GetChildrenMatching(u"", u"")->size(), 0u);
    EXPECT_TRUE(doc->GetChild(u"r", true)->IsText()) << "a text node carries its parent's name";
    // A failed lookup gives an invalid node instead of a null pointer, so calls can be chained. It
    // still knows its document, answers reads with the default, ignores attribute writes and
    // returns null when asked to add a child or text.
    XMLNode* missing = doc->GetChild(u"nothing");
    EXPECT_FALSE(missing->IsValid());
    EXPECT_EQ(missing->GetDocument(), doc.get());
    EXPECT_FALSE(missing->GetChild(u"x")->IsValid());
    EXPECT_EQ(missing->GetAttributeInt(u"x", 42), 42);
    missing->SetAttribute(u"x", u"1");
    EXPECT_FALSE(missing->HasAttribute(u"x"));
    EXPECT_EQ(missing->AddChild(u"y"), nullptr);
    EXPECT_EQ(missing->AddText(u"y"), nullptr);
}

// The mixed-case name has 30 + 11 + 30 = 71 characters and serves both as attribute and as element
// name.
TEST(XMLNode, LongNamesLookUpInAnyCase) {
    const String name = String(30, u'A') + u"_Long_Name_" + String(30, u'b');
    auto doc = parse(u"<r " + name + u"=\"7\"><" + name + u" v=\"1\"/></r>");
    String upper = name;
    for (char16_t& c : upper) c = upperChar(c);
    EXPECT_EQ(doc->GetAttributeInt(upper), 7);
    EXPECT_EQ(doc->GetAttributeInt(toLower(name)), 7);
    EXPECT_EQ(doc->GetChild(upper)->GetAttributeInt(u"V"), 1);
    // One character more, or one fewer as in the next check, must not match: the whole name
    // counts, not a shared beginning.
    EXPECT_FALSE(doc->GetChild(upper + u"x")->IsValid());
    EXPECT_FALSE(doc->HasAttribute(upper.substr(1)));
}

TEST(XMLNode, AttributeKeysAndNumbers) {
    auto doc = parse(u"<a x=\"1\" Yb='2' c=\"three\"/>");
    std::vector<String> keys, names;
    // Iteration follows the lower-case keys, not the source: x, Yb, c comes out as c, x, yb. The
    // stored name keeps its spelling.
    for (const auto& [key, attribute] : doc->Attributes()) {
        keys.push_back(key);
        names.push_back(attribute.name);
    }
    EXPECT_EQ(keys, (std::vector<String>{u"c", u"x", u"yb"}));
    EXPECT_EQ(names, (std::vector<String>{u"c", u"x", u"Yb"}));

    // Leading digits count and the rest is ignored; values outside 32 bits stop at the nearest
    // limit. Text without a number gives 0 and not the default of -1, because the attribute itself
    // is present.
    const std::pair<const char16_t*, int32_t> ints[] = {
        {u"12abc", 12},
        {u"abc", 0},
        {u" -7", -7},
        {u"+5", 5},
        {u"99999999999", INT32_MAX},
        {u"-99999999999", INT32_MIN},
        {u"-2147483648", INT32_MIN},
        {u"", 0},
    };
    for (auto [text, value] : ints) {
        doc->SetAttribute(u"n", text);
        EXPECT_EQ(doc->GetAttributeInt(u"n", -1), value) << toUtf8(text);
    }
    // The value has 64 characters, so the 9 in last place drops out and only zeros are read.
    doc->SetAttribute(u"n", String(63, u'0') + u"9");
    EXPECT_EQ(doc->GetAttributeInt(u"n"), 0) << "only the first 63 characters count";

    // "1.5" is true but "2" is false, so a nonzero number alone is not enough.
    const std::pair<const char16_t*, bool> bools[] = {{u"TRUE", true}, {u"true", true}, {u"1", true},
                                                      {u"1.5", true},  {u"2", false},   {u"yes", false},
                                                      {u"", false}};
    for (auto [text, value] : bools) {
        doc->SetAttribute(u"b", text);
        // The default is the opposite of the expected value, so an answer that merely fell back to
        // it would fail.
        EXPECT_EQ(doc->GetAttributeBool(u"b", !value), value) << toUtf8(text);
    }
    EXPECT_TRUE(doc->GetAttributeBool(u"missing", true));

    // The leading space is skipped, the exponent is read and parsing stops at the x: 2.5e1 is 25.
    doc->SetAttribute(u"f", u" 2.5e1xyz");
    EXPECT_EQ(doc->GetAttributeFloat(u"f"), 25.0f);
    doc->SetAttribute(u"f", u"1e999");
    EXPECT_TRUE(std::isinf(doc->GetAttributeFloat(u"f")));
    EXPECT_EQ(doc->GetAttributeFloat(u"missing", 1.5f), 1.5f);
}

// Values are read back as text to pin how each setter writes them.
TEST(XMLNode, Setters) {
    auto doc = parse(u"<a/>");
    doc->SetAttributeFloat(u"f", 1.0f);
    EXPECT_EQ(doc->GetAttribute(u"f"), u"1.0");
    // The float is widened to double before it is written, which is why 0.1f shows the digits of
    // its nearest float value. A whole number such as 1.0 keeps its ".0".
    doc->SetAttributeFloat(u"f", 0.1f);
    EXPECT_EQ(doc->GetAttribute(u"f"), u"0.10000000149011612");
    doc->SetAttributeFloat(u"f", 1e20f);
    EXPECT_EQ(doc->GetAttribute(u"f"), u"1.0000000200408773e+20");
    doc->SetAttributeBool(u"b", false);
    EXPECT_EQ(doc->GetAttribute(u"b"), u"0");
    doc->SetAttributeInt(u"I", -3);
    EXPECT_EQ(doc->FindAttribute(u"i")->name, u"I");
    // Setting `i` after `I` replaces the one entry, spelling and value together, since both names
    // share a key.
    doc->SetAttribute(u"i", u"4");
    EXPECT_EQ(doc->FindAttribute(u"I")->name, u"i");
    EXPECT_EQ(doc->GetAttribute(u"I"), u"4");
    doc->SetAttribute(u"e");
    EXPECT_TRUE(doc->HasAttribute(u"e"));
    doc->RemoveAttribute(u"E");
    EXPECT_FALSE(doc->HasAttribute(u"e"));
    doc->RemoveAttribute(u"never");
}

// A path is its text: elements whose names, joined by "/", spell the same text share one list.
TEST(XMLNode, PathsCompareAsText) {
    auto doc = XMLDoc::Create(u"Root");
    XMLNode* a = doc->AddChild(u"A");
    XMLNode* ab = a->AddChild(u"b");
    // The slash inside this name makes its path equal to that of b below A. Names below the root
    // are lower-cased in paths, so both read Root/a/b.
    XMLNode* slashed = doc->AddChild(u"a/B");
    EXPECT_EQ(ab->GetPath(), u"Root/a/b");
    EXPECT_EQ(slashed->GetPath(), u"Root/a/b");
    const auto* list = doc->ElementsAtPath(u"Root/a/b");
    ASSERT_TRUE(list);
    // Elements sharing a path are listed in the order they were added.
    EXPECT_EQ(std::vector<XMLNode*>(list->begin(), list->end()), (std::vector<XMLNode*>{ab, slashed}));
    EXPECT_EQ(a->GetChildAtPath(u"b"), ab);
    // Only the second element gets k, so the query has to skip the first one in the list, which
    // the plain lookup returned.
    slashed->SetAttribute(u"k", u"2");
    EXPECT_EQ(a->GetChildAtPathMatching(u"b", u"k=2"), slashed);
    EXPECT_EQ(doc->ElementsAtPath(u"root/a"), nullptr) << "the root's name keeps its case";
    EXPECT_FALSE(doc->GetChildAtPath(u"a//b")->IsValid());
    EXPECT_FALSE(doc->GetChildAtPath(u"a/b/")->IsValid());
    EXPECT_EQ(ab->GetFirstChild(true)->GetPath(), u"") << "text nodes have no path";

    auto unnamed = XMLDoc::Create(u"");
    XMLNode* x = unnamed->AddChild(u"x");
    // With an empty root name the path of x is just "/x". The null node also has an empty path, so
    // its lookup of x builds the same "/x" and finds the element here, but finds nothing under a
    // root called Root.
    EXPECT_EQ(x->GetPath(), u"/x");
    EXPECT_EQ(unnamed->GetChildAtPath(u"x"), x);
    EXPECT_EQ(unnamed->NullNode()->GetChildAtPath(u"x"), x) << "the null node's path is empty too";
    EXPECT_FALSE(doc->NullNode()->GetChildAtPath(u"x")->IsValid());
}

TEST(XMLNode, BuildingAndRemoving) {
    auto doc = parse(u"<r/>");
    // The query gives the new element its attributes; the escaped ampersand belongs to the value
    // instead of starting another item.
    XMLNode* child = doc->AddChild(u"Item", u"type=1&name=a\\&b", u"v");
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetPath(), u"r/item");
    EXPECT_EQ(child->GetAttribute(u"name"), u"a&b");
    EXPECT_EQ(child->GetValue(), u"v");
    XMLNode* grand = child->AddChild(u"sub");
    EXPECT_EQ(doc->GetChildAtPath(u"item/sub"), grand);
    // The element now holds v, sub and w; its value joins the text nodes and skips the element
    // between them.
    child->AddText(u"w");
    EXPECT_EQ(child->GetValue(), u"vw");
    XMLNode* firstText = child->GetFirstChild(true);
    firstText->SetValue(u"V");
    EXPECT_EQ(child->GetValue(), u"Vw");
    // Setting an element's value leaves a single text node: two children remain, that text and
    // `sub`.
    child->SetValue(u"only");
    EXPECT_EQ(child->GetValue(), u"only");
    EXPECT_EQ(child->GetAllChildren(nullptr, true)->size(), 2u);

    XMLNode* copy = doc->AddChildCopy(child, true);
    EXPECT_EQ(copy->GetAttribute(u"type"), u"1");
    EXPECT_EQ(copy->GetValue(), u"only");
    EXPECT_TRUE(copy->GetChild(u"sub")->IsValid());
    // A shallow copy takes attributes and text but leaves child elements behind.
    XMLNode* shallow = doc->AddChildCopy(child, false);
    EXPECT_FALSE(shallow->GetChild(u"sub")->IsValid());
    EXPECT_EQ(shallow->GetValue(), u"only");
    XMLNode* intoItself = child->AddChildCopy(child, true);
    EXPECT_TRUE(intoItself->GetChild(u"item")->IsValid() == false) << "copies the subtree as it was";
    EXPECT_EQ(doc->AddChildCopy(doc->GetChild(u"missing"), true), nullptr);

    // The removed element can still be read through its pointer, but it has no parent. Its whole
    // subtree goes with it, including the copy just made below it, so two items remain: the deep
    // and the shallow copy.
    doc->RemoveChild(child);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(doc->GetChildAtPath(u"item"), copy) << "removed elements leave the path table";
    EXPECT_EQ(doc->GetChildren(u"item")->size(), 2u);
    XMLNode* text = copy->Children().back();
    ASSERT_TRUE(text->IsText());
    copy->RemoveChild(text);
    EXPECT_EQ(copy->GetValue(), u"");
    doc->RemoveChild(grand);  // not a direct child: nothing happens
}

// The option bits change layout and short tags: 4 writes an empty element as one tag, and 7 also
// drops line breaks and tabs.
TEST(XMLNode, Export) {
    XMLError error;
    auto doc = ParseXML(u"<r><a x=\"1\"/></r>", &error, 1);
    EXPECT_EQ(doc->Export(0), u"<?xml?>\n<r>\n\t<a x=\"1\"></a>\n</r>\n");
    EXPECT_EQ(doc->Export(4), u"<?xml?>\n<r>\n\t<a x=\"1\" />\n</r>\n");
    EXPECT_EQ(doc->Export(7), u"<?xml?><r><a x=\"1\" /></r>");
    auto mixed = ParseXML(u"<r>x<c/></r>", &error, 1);
    // The text x follows the line break directly, and the tab for the next element comes after it.
    EXPECT_EQ(mixed->Export(0), u"<?xml?>\n<r>\nx\t<c></c>\n</r>\n");
    auto declared =
        ParseXML(u"<?xml version=\"1.0\" encoding=\"utf-8\"?><a z=\"2\" b=\"1\">t</a>", &error, 1);
    // Attributes are written in key order, so z before b in the source comes out as b before z.
    EXPECT_EQ(declared->Export(0), u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a b=\"1\" z=\"2\">t</a>\n");
    // The qualified call picks the base class's export, which writes the element without the
    // declaration.
    EXPECT_EQ(declared->XMLNode::Export(3), u"<a b=\"1\" z=\"2\">t</a>");
}

}  // namespace
}  // namespace ossar
