/*
 * Runs the parser over literal documents and checks what it builds or why it refuses. Broken
 * documents go through one parameterized test that compares the message and position in the error
 * object. Well-formed ones are parsed through a helper and then read through the tree for text,
 * attributes, positions, declaration and paths. Options are passed as numbers wherever a test
 * depends on how whitespace is treated.
 */
#include <gtest/gtest.h>

#include "levellib/xml/XMLParser.h"

namespace ossar {
namespace {

// A failed parse is reported with the parser's message and a null document is returned, so
// literals given here must be well formed unless the caller checks the result.
Ref<XMLDoc> parse(std::u16string_view text, int32_t options = kXMLTidyText) {
    XMLError error;
    auto doc = ParseXML(text, &error, options);
    EXPECT_TRUE(doc) << toUtf8(error.ToString());
    return doc;
}

struct ErrorCase {
    const char16_t* text;
    const char16_t* message;
    // Lines and columns start at 1 and the offset at 0; all three are -1 when there is no text to
    // point into. The column is not simply offset plus one: `<a></b>` reports column 8 at offset
    // 6.
    int32_t line, column, offset;
};

// GoogleTest finds this by argument-dependent lookup and then prints the message for a parameter
// instead of its raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << toUtf8(c.message); }

class ParseErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseErrors, ReportMessageAndPosition) {
    const ErrorCase& c = GetParam();
    XMLError error;
    EXPECT_EQ(ParseXML(c.text, &error, kXMLTidyText), nullptr);
    EXPECT_TRUE(error.error);
    // Both sides are converted to UTF-8 so that a mismatch prints as readable text. Spelling
    // counts, letter for letter.
    EXPECT_EQ(toUtf8(error.message), toUtf8(c.message)) << toUtf8(c.text);
    EXPECT_EQ(error.line, c.line) << toUtf8(c.text);
    EXPECT_EQ(error.column, c.column) << toUtf8(c.text);
    EXPECT_EQ(error.offset, c.offset) << toUtf8(c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseErrors,
    ::testing::Values(ErrorCase{u"", u"no xml data", -1, -1, -1},
                      ErrorCase{u"   ", u"unexpected end of xml", 1, 4, 3},
                      ErrorCase{u"<a>", u"unexpected end of xml", 1, 4, 3},
                      ErrorCase{u"<a", u"unexpected end of xml", 1, 3, 2},
                      ErrorCase{u"<a></b>", u"mismatched end tag", 1, 8, 6},
                      ErrorCase{u"</a>", u"mismatched end tag", 1, 5, 3},
                      ErrorCase{u"<a/><b/>", u"duplicate root", 1, 7, 6},
                      ErrorCase{u"<a></a>x", u"illegal character", 1, 8, 7},
                      ErrorCase{u"<a b=1/>", u"unexpected slash", 1, 7, 6},
                      ErrorCase{u"<a x = \"1\"/>", u"unexpected equals", 1, 7, 5},
                      ErrorCase{u"<a x/y>", u"unexpected character", 1, 6, 5},
                      ErrorCase{u"<a x=\"1\"'2'/>", u"unexpected quote", 1, 7, 8},
                      ErrorCase{u"<a>b>c</a>", u"unexpected close bracket", 1, 5, 4},
                      ErrorCase{u">", u"unexpected close bracket", 1, 1, 0},
                      ErrorCase{u"<>", u"unexpected close bracket", 1, 2, 1},
                      ErrorCase{u"<a></>", u"unexpected close bracket", 1, 6, 5},
                      ErrorCase{u"<a x=>", u"unexpected close bracket", 1, 6, 5},
                      ErrorCase{u"<a?>", u"unexpected questionmark", 1, 3, 2},
                      ErrorCase{u"<a.b/>", u"illegal character", 1, 3, 2},
                      ErrorCase{u"<a\u00e9/>", u"illegal character", 1, 3, 2},
                      ErrorCase{u"\n<a></a \n x>", u"unexpected character", 3, 2, 10},
                      ErrorCase{u"<?xml?><?xml?><a/>", u"duplicate xml format", 1, 7, 7},
                      ErrorCase{u"<a/><?xml?>", u"doc format should be defined before root node", 1, 5, 4},
                      ErrorCase{u"<!DOCTYPE a", u"doctype not closed", 1, 3, 11},
                      ErrorCase{u"<a><!-- x", u"comment not closed", 1, 6, 9},
                      ErrorCase{u"<a><![CDATA[x", u"cdata not closed", 1, 5, 13},
                      ErrorCase{u"<![CDATA[x]]><a/>", u"unexepcted cdata", 1, 1, 0},
                      ErrorCase{u"<!DOCTYPE a [<!ENTITY x \"y\">]><a/>", u"illegal character", 1, 19, 28}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return "Case" + std::to_string(info.index); });

// One error object is reused throughout, so each parse must overwrite what the last one left.
TEST(XMLError, TextForm) {
    XMLError error;
    EXPECT_EQ(error.ToString(), u"");
    ParseXML(u"", &error, 1);
    // Positions of -1 are shown as question marks.
    EXPECT_EQ(error.ToString(), u"XMLError: no xml data [line:??  column:??  offset:??]");
    ParseXML(u"   ", &error, 1);
    EXPECT_EQ(error.ToString(), u"XMLError: unexpected end of xml [line:1  column:4  offset:3]");
    // Without a message the text falls back to a general one but keeps the position.
    error.message.clear();
    EXPECT_EQ(error.ToString(), u"XMLError: unknown error [line:1  column:4  offset:3]");
    ParseXML(u"<a/>", &error, 1);
    EXPECT_FALSE(error.error) << "each parse resets the error";
}

struct ValueCase {
    const char16_t* text;
    int32_t options;
    const char16_t* value;
    // Number of text nodes expected directly below the root, which shows where the text was split.
    size_t textChildren;
};

TEST(XMLParser, TextValuesByOptions) {
    // Option 1 trims both ends and shrinks whitespace runs to one space. With 0 the leading spaces
    // still go, but inner and trailing ones stay, and a CR LF pair becomes one LF. Option 2
    // removes line breaks. CDATA content is exempt from all of it and forms its own node, unless
    // it is empty. A comment also splits the text in two, and entities stay as written.
    const ValueCase table[] = {
        {u"<a>  two  words  </a>", 1, u"two words", 1},
        {u"<a>  two  words  </a>", 0, u"two  words  ", 1},
        {u"<a>x\r\ny</a>", 0, u"x\ny", 1},
        {u"<a>x\r\ny</a>", 2, u"xy", 1},
        {u"<a>&amp;</a>", 1, u"&amp;", 1},
        {u"<a><![CDATA[ x ]]></a>", 1, u" x ", 1},
        {u"<a>t<![CDATA[ c ]]>u</a>", 1, u"t c u", 3},
        {u"<a><![CDATA[]]></a>", 1, u"", 0},
        {u"<a><![CDATA[<b>\n]]></a>", 3, u"<b>\n", 1},
        {u"<a>x<!-- c -->y</a>", 1, u"xy", 2},
        {u"<a>\t a \t\t b</a>", 1, u"a b", 1},
    };
    for (const auto& c : table) {
        auto doc = parse(c.text, c.options);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->GetValue(), c.value) << toUtf8(c.text);
        size_t texts = 0;
        // IsText is added as 0 or 1, so the sum counts the text nodes.
        for (auto* child : doc->Children()) texts += child->IsText();
        EXPECT_EQ(texts, c.textChildren) << toUtf8(c.text);
    }
}

TEST(XMLParser, ElementsAndTextChildren) {
    // An empty element still receives one empty text node, as b shows, while a has only its child
    // element.
    auto doc = parse(u"<a><b/></a>");
    EXPECT_EQ(doc->Children().size(), 1u);
    EXPECT_EQ(doc->GetValue(), u"");
    XMLNode* b = doc->GetChild(u"b");
    ASSERT_EQ(b->Children().size(), 1u);
    EXPECT_TRUE(b->Children().front()->IsText());
    EXPECT_EQ(b->Children().front()->GetValue(), u"");

    auto mixed = parse(u"<a>x<b/>y</a>");
    EXPECT_EQ(mixed->GetValue(), u"xy");
    std::vector<String> kinds;
    // Elements are written in angle brackets so that one list shows both the kind and the order of
    // the children.
    for (auto* child : mixed->Children())
        kinds.push_back(child->IsText() ? child->GetValue() : u"<" + child->GetName() + u">");
    EXPECT_EQ(kinds, (std::vector<String>{u"x", u"<b>", u"y"}));
}

TEST(XMLParser, AttributesForms) {
    auto doc = parse(u"<a x/>");
    EXPECT_TRUE(doc->HasAttribute(u"x"));
    // An attribute without a value is present and empty, so the default is not used.
    EXPECT_EQ(doc->GetAttribute(u"x", u"none"), u"");
    auto unquoted = parse(u"<a x=ab>t</a>");
    EXPECT_EQ(unquoted->GetAttribute(u"x"), u"ab");
    // Inside quotes the other kind of quote and angle brackets are ordinary characters, and the
    // next attribute may follow a closing quote without a space.
    auto quoted = parse(u"<a x='say \"hi\" <b>' y=\"1\"z='2'/>");
    EXPECT_EQ(quoted->GetAttribute(u"x"), u"say \"hi\" <b>");
    EXPECT_EQ(quoted->GetAttribute(u"z"), u"2");
    // A repeated name in another case replaces the earlier entry, its spelling as well as its
    // value.
    auto repeated = parse(u"<a X=\"1\" x=\"2\"/>");
    ASSERT_EQ(repeated->Attributes().size(), 1u);
    EXPECT_EQ(repeated->Attributes().begin()->second.name, u"x");
    EXPECT_EQ(repeated->GetAttribute(u"X"), u"2");
    // Whitespace, even a line break, may follow the equals sign, though it may not come before it.
    auto spaced = parse(u"<a x=\n\"1\"/>");
    EXPECT_EQ(spaced->GetAttribute(u"x"), u"1");
}

// An element's position is taken where its name has ended, not at its opening bracket.
TEST(XMLParser, ElementPositions) {
    auto doc = parse(u"<r x=\"l1\nl2\"><b/></r>");
    EXPECT_EQ(doc->GetAttribute(u"x"), u"l1\nl2");
    XMLNode* b = doc->GetChild(u"b");
    // The line break inside the quoted value does not raise the line count. Offset 15 is the slash
    // that ends the name b.
    EXPECT_EQ(b->line, 1);
    EXPECT_EQ(b->column, 11);
    EXPECT_EQ(b->offset, 15);

    // A line break inside a comment does count, unlike one inside quotes.
    auto commented = parse(u"<!-- a\nb --><r/>");
    EXPECT_EQ(commented->line, 2);
    EXPECT_EQ(commented->column, 6);

    auto declared = parse(u"<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>");
    EXPECT_EQ(declared->version, u"1.0");
    EXPECT_EQ(declared->encoding, u"utf-8");
    EXPECT_EQ(declared->line, 1);
    // The declaration has 38 characters, so the slash after a is at offset 40. The column is
    // smaller because quoted text is not counted in full.
    EXPECT_EQ(declared->column, 31);
    EXPECT_EQ(declared->offset, 40);

    auto broken = parse(u"<r\n/>");
    EXPECT_EQ(broken->line, 2);
    EXPECT_EQ(broken->column, 1);
}

TEST(XMLParser, DeclarationDoctypeAndSurroundingSpace) {
    // Names in the declaration are matched with their case, so `Version` leaves the version empty.
    auto doc = parse(u"<?xml Version=\"1\"?><a/>");
    EXPECT_EQ(doc->version, u"");
    // A closing bracket within quotes does not end the doctype.
    EXPECT_TRUE(parse(u"<!DOCTYPE a \"x>y\"><a/>"));
    // Whitespace around the root must be accepted under every combination of option bits 1 and 2.
    for (int32_t options : {0, 1, 2, 3}) {
        XMLError error;
        EXPECT_TRUE(ParseXML(u"\n  <a/>\n  \r\n", &error, options)) << options;
    }
    auto withComments = parse(u"<!--x--><!----><a/><!-- after -->");
    EXPECT_EQ(withComments->GetName(), u"a");
}

TEST(XMLParser, EndTagClosesCaseInsensitively) {
    // Both end tags differ in case from their start tags. In paths the root keeps its case and the
    // names below it are lower-cased, hence A/b.
    auto doc = parse(u"<A><B></b></a>");
    EXPECT_EQ(doc->GetName(), u"A");
    EXPECT_EQ(doc->GetLowerName(), u"a");
    EXPECT_EQ(doc->GetPath(), u"A");
    EXPECT_EQ(doc->GetChild(u"b")->GetPath(), u"A/b");
}

TEST(XMLParser, DeepNestingNeedsNoRecursion) {
    String text;
    const int depth = 3000;
    for (int i = 0; i < depth; ++i) text += u"<n>";
    for (int i = 0; i < depth; ++i) text += u"</n>";
    auto doc = parse(text, 0);
    ASSERT_TRUE(doc);
    // The declaration takes 7 characters, each of the 2999 outer elements 7 for its two tags, and
    // the innermost 5 as `<n />`: 7 + 20993 + 5 = 21005.
    EXPECT_EQ(doc->Export(7).size(), 7u + 7u * (depth - 1) + 5u) << "the innermost element is written short";
}

}  // namespace
}  // namespace ossar
