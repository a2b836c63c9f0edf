/*
 * Checks text layout with a bitmap font through the vertices and measurements it produces. Each
 * byte of the string, drawn or not, gets six shadow vertices and six main ones, with all shadows
 * first, so a byte index leads directly to its quad until clipping removes vertices. Setters for
 * font, text and size rebuild the layout, while updateMinor() is called after position or scale
 * changes before vertices are read. Expected numbers follow from the test font's glyph widths and
 * its one-pixel spacing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "gui3/core/BitmapText.h"
#include "gui3/core/FontSheet.h"

namespace {

// Test font: 4 x 6 cells, spacing 1; glyph c is 1 + c % 4 wide, so "A" advances 3,
// "B" 4, "x" 2 and the line advance is 7.
class BitmapTextTest : public ::testing::Test {
protected:
    // The texts keep a plain pointer to this font and don't own it. As a fixture member it
    // outlives the texts created in the test bodies.
    std::unique_ptr<BitmapFont> font = testfont::makeFont();

    // Font first: with a null font setText() only stores the string.
    BitmapText laidOut(const std::string& content) {
        BitmapText text;
        text.setFont(font.get());
        text.setText(content);
        return text;
    }
};

// Skips the shadow half, then six vertices per byte. In "AB" there are 24, so byte 1 starts at 12
// + 6 = 18. Corners 0, 1, 2 and 4 are top left, top right, bottom left and bottom right. Not
// usable on clipped text, where quads no longer have a fixed size.
sf::Vertex mainVertex(const BitmapText& text, std::size_t byte, std::size_t corner = 0) {
    const std::size_t count = text.getVertices().size();
    return text.getVertices()[count / 2 + byte * 6 + corner];
}

TEST_F(BitmapTextTest, FormatCodes) {
    const sf::Color b(255, 96, 96);
    struct Case {
        const char* name;
        std::string text;
        // One flag per byte of text, including the code bytes.
        std::vector<bool> rendered;
        std::size_t probe;  // byte whose colour is checked
        sf::Color color;
    };
    // The literals are split after \x03 where a hex digit follows, because the escape would
    // otherwise swallow it: "\x03b" is a single character. In a custom colour each hex digit d
    // stands for 16 * d + 15, so F00 gives 255, 15, 15. Dark palette entries are the normal ones
    // halved, 255 to 127 and 96 to 48.
    const std::vector<Case> cases = {
        {"palette",
         "A\x03"
         "bB",
         {true, false, false, true},
         3,
         b},
        {"first byte keeps the base colour",
         "A\x03"
         "bB",
         {true, false, false, true},
         0,
         sf::Color::White},
        {"dark palette",
         "\x03"
         "Bx",
         {false, false, true},
         2,
         sf::Color(127, 48, 48)},
        {"lone trailing code byte is a glyph", "x\x03", {true, true}, 1, sf::Color::White},
        {"code swallows a line break", "\x03\nA", {false, false, true}, 2, sf::Color::White},
        {"custom colour needs three bytes", "\x03*12", {false, false, true, true}, 2, sf::Color::White},
        {"custom colour", "\x03*F00x", {false, false, false, false, false, true}, 5, sf::Color(255, 15, 15)},
        {"code inside a custom colour",
         "\x03*1\x03"
         "bx",
         {false, false, false, false, false, true},
         5,
         b},
        {"reset",
         "\x03"
         "bx\x03ry",
         {false, false, true, false, false, true},
         5,
         sf::Color::White},
        {"repeated code byte",
         "\x03\x03"
         "bx",
         {false, false, false, true},
         3,
         b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BitmapText text = laidOut(c.text);
        // Hidden code bytes keep their 12 vertices, which is what lets vertices be addressed by
        // byte index.
        ASSERT_EQ(text.getVertices().size(), 12 * c.text.size());
        for (std::size_t i = 0; i < c.rendered.size(); ++i) {
            EXPECT_EQ(text.isCharacterRendered(static_cast<std::uint32_t>(i)), c.rendered[i]) << i;
        }
        EXPECT_EQ(text.getCharacterColor(static_cast<std::uint32_t>(c.probe)), c.color);
    }
    // The swallowed line break must not move the pen, so "A" still starts the first line.
    EXPECT_EQ(laidOut("\x03\nA").getCharacterPos(2), sf::Vector2f(0, 0));
    // The lone 0x03 is drawn as glyph 3, four pixels wide.
    EXPECT_EQ(laidOut("x\x03").getGlyphSize(1), sf::Vector2f(4, 6));
}

// The x glyphs are bytes 2, 5, 8 and 11, at pens 0, 2, 4 and 6, since the codes between them have
// no advance.
TEST_F(BitmapTextTest, ColourAlphaGradientAndItalic) {
    BitmapText text = laidOut(
        "\x03"
        "bx\x03"
        "ix\x03"
        "Rx\x03"
        "jx");
    text.setColor(sf::Color(10, 20, 30, 40));
    // A palette code replaces red, green and blue but keeps the alpha of the base colour.
    EXPECT_EQ(text.getCharacterColor(2), sf::Color(255, 96, 96, 40));
    // The second gradient colour is the first one times 128 / 255: 255 gives 128 and 96 gives 48.
    EXPECT_EQ(text.getCharacterColorB(2), sf::Color(128, 48, 48, 40));
    EXPECT_EQ(text.getCharacterColor(8), sf::Color(10, 20, 30, 40));
    // The j code changes the gradient so that only red is lowered, 10 * 200 / 255 = 7 in integer
    // arithmetic.
    EXPECT_EQ(text.getCharacterColorB(11), sf::Color(10 * 200 / 255, 20, 30, 40));
    // Italic: x at byte 5 stands at pen 2; its top moves right and bottom left by 1.5.
    EXPECT_EQ(mainVertex(text, 5, 0).position, sf::Vector2f(3.5f, 0));
    EXPECT_EQ(mainVertex(text, 5, 2).position, sf::Vector2f(0.5f, 6));
    EXPECT_EQ(mainVertex(text, 8, 0).position.x, 4.f);  // "R" switched italic off
    text.setGradientEnabled(false);
    EXPECT_EQ(text.getCharacterColorB(8), sf::Color(10, 20, 30, 40));
    // With parsing off the code bytes turn into ordinary glyphs, and every byte takes the base
    // colour.
    text.setModifierParsing(false);
    EXPECT_TRUE(text.isCharacterRendered(0));
    EXPECT_EQ(text.getCharacterColor(2), sf::Color(10, 20, 30, 40));
}

// Vertices are drawn in array order, so the shadow has to precede the text to end up beneath it.
// For one glyph, v[0] and v[6] are the same corner in both copies.
TEST_F(BitmapTextTest, ShadowCopyComesFirst) {
    BitmapText text = laidOut("A");
    text.setShadowOffset({2, 3});
    const std::vector<sf::Vertex>& v = text.getVertices();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].position, v[6].position + sf::Vector2f(2, 3));
    EXPECT_EQ(v[0].color, sf::Color(0, 0, 0, 128));
    EXPECT_EQ(v[0].texCoords, v[6].texCoords);
    // Disabling the shadow makes its vertices transparent but keeps them, so the main half stays
    // where mainVertex() looks for it.
    text.setShadowEnabled(false);
    EXPECT_EQ(text.getVertices()[0].color, sf::Color::Transparent);
}

TEST_F(BitmapTextTest, GlyphQuadsAndTextureRectangles) {
    // The sheet has 16 columns and 65 = 4 * 16 + 1. Cells repeat every 5 x 7 pixels, so the
    // rectangle starts at (5, 28) and ends 2 x 6 further on, at (7, 34).
    BitmapText text = laidOut("AB");
    // "A" = 65: column 1, row 4 of the sheet; two pixels wide.
    EXPECT_EQ(mainVertex(text, 0, 0).texCoords, sf::Vector2f(5, 28));
    EXPECT_EQ(mainVertex(text, 0, 4).texCoords, sf::Vector2f(7, 34));
    EXPECT_EQ(mainVertex(text, 1, 0).position, sf::Vector2f(3, 0));
    // The width counts full advances, 3 + 4, including the spacing after the last glyph. Fixed
    // width makes both advances 5.
    EXPECT_EQ(text.getSize(), sf::Vector2f(7, 6));
    text.setFixedWidth(true);
    // "B" is 3 wide in a 4-wide cell: centred half a unit right of its pen at 5.
    EXPECT_EQ(mainVertex(text, 1, 0).position, sf::Vector2f(5.5f, 0));
    EXPECT_EQ(text.getSize(), sf::Vector2f(10, 6));
    text.setFixedWidth(false);
    // Adds to the font's own spacing of 1, giving 2 and 3. "B" then starts at 2 + 2 = 4.
    text.setSpacing({1, 2});
    EXPECT_EQ(text.getEffectiveSpacing(), sf::Vector2f(2, 3));
    EXPECT_EQ(mainVertex(text, 1, 0).position, sf::Vector2f(4, 0));
}

// "B" on the second line is the widest at 4, and the height is one line advance plus one cell, 7 +
// 6 = 13.
TEST_F(BitmapTextTest, LineBreakWrapAndBounds) {
    BitmapText text = laidOut("A\nB");
    EXPECT_EQ(mainVertex(text, 2, 0).position, sf::Vector2f(0, 7));
    EXPECT_EQ(text.getRect(), sf::FloatRect(0, 0, 4, 13));

    BitmapText wrapped = laidOut("AAA");
    wrapped.setMaxSizeBehavior(BitmapText::Wrap);
    // A limit of -1 leaves that axis free. With 7 across, the second "A" ends at 5 and stays on
    // the line, while the third would end at 8 and wraps.
    wrapped.setMaxSize({7, -1});
    EXPECT_EQ(mainVertex(wrapped, 1, 0).position, sf::Vector2f(3, 0));
    EXPECT_EQ(mainVertex(wrapped, 2, 0).position, sf::Vector2f(0, 7));
    wrapped.setMaxSize({2, -1});  // each glyph breaks before itself, even the first
    EXPECT_EQ(mainVertex(wrapped, 0, 0).position, sf::Vector2f(0, 7));
    // A limit of 0 means no limit too, so all three glyphs are back on one line.
    wrapped.setMaxSize({0, -1});
    EXPECT_EQ(mainVertex(wrapped, 2, 0).position, sf::Vector2f(6, 0));
    wrapped.setMaxSize({7, -1});
    wrapped.setMaxSizeBehavior(BitmapText::None);
    EXPECT_EQ(mainVertex(wrapped, 2, 0).position, sf::Vector2f(6, 0));
}

TEST_F(BitmapTextTest, ShrinkScalesOnlyTheAxisThatOverflows) {
    BitmapText text = laidOut("AB");
    text.setMaxSizeBehavior(BitmapText::Shrink);
    // The text is 7 wide, so x is scaled by 3.5 / 7 = 0.5. The height has no limit and keeps its
    // 6.
    text.setMaxSize({3.5f, -1});
    EXPECT_EQ(text.getSize(), sf::Vector2f(3.5f, 6));
    EXPECT_EQ(mainVertex(text, 1, 1).position.x, 3.f);  // "B" ends at 6, halved
    EXPECT_EQ(text.getCharacterPos(1), sf::Vector2f(1.5f, 0));
    // The text's own scale counts towards the limit: 7 * 0.5 = 3.5 fits, so no shrinking is added.
    // getSize() leaves this scale out and returns to 7, while the vertices include it and stay at
    // 3.
    text.setScale(0.5f, 1.f);
    text.updateMinor();
    EXPECT_EQ(text.getSize(), sf::Vector2f(7, 6));  // the scale already fits
    EXPECT_EQ(mainVertex(text, 1, 1).position.x, 3.f);
}

// Clipping works on final positions, so the rectangle moves with the text to 100..104. "B" would
// span 103 to 106 and is cut at 104. The loops also cover the shadow half, which stays in the
// array although it is disabled.
TEST_F(BitmapTextTest, ClipCutsTheTransformedVertices) {
    BitmapText text = laidOut("AB");
    text.setShadowEnabled(false);
    text.setMaxSizeBehavior(BitmapText::Clip);
    text.setMaxSize({4, 10});
    text.setPosition(100, 0);
    text.updateMinor();
    float right = 0;
    for (const sf::Vertex& v : text.getVertices()) {
        EXPECT_GE(v.position.x, 100.f);
        EXPECT_LE(v.position.x, 104.f);
        right = std::max(right, v.position.x);
    }
    EXPECT_EQ(right, 104.f);
    text.setClipOffset({3, 0});  // "B" scrolls to 0..3, "A" out of the rectangle
    float left = 1000;
    for (const sf::Vertex& v : text.getVertices()) {
        left = std::min(left, v.position.x);
    }
    EXPECT_EQ(left, 100.f);
    // Quads wholly outside are dropped, so the count falls below 12 per byte and byte indexes no
    // longer lead to vertices.
    EXPECT_LT(text.getVertices().size(), 24u);
}

TEST_F(BitmapTextTest, Measures) {
    const BitmapText noFont;
    EXPECT_EQ(noFont.getRect(), sf::FloatRect(0, 0, 0, 0));
    const BitmapText empty = laidOut("");
    // An empty string still has the height of one line, which gives a cursor its size. A string
    // made only of codes, below, measures 0 in both directions.
    EXPECT_EQ(empty.getSize(), sf::Vector2f(0, 6));
    EXPECT_EQ(empty.getHeight(), 6.f);
    EXPECT_EQ(empty.getWidth(), 0.f);
    EXPECT_TRUE(empty.getVertices().empty());
    EXPECT_EQ(empty.getCharacterColorB(0), sf::Color(128, 128, 128, 255));
    EXPECT_EQ(laidOut("\x03"
                      "b")
                  .getSize(),
              sf::Vector2f(0, 0));
    const BitmapText two = laidOut("A\nAB");
    EXPECT_EQ(two.getUnscaledSize(), sf::Vector2f(7, 13));
    // The bounds end at the last drawn pixel column, 3 + 3 = 6, whereas the size above also
    // includes the trailing spacing and gives 7.
    EXPECT_EQ(two.calculateBounds(), sf::FloatRect(0, 0, 6, 13));
    // Byte 3 is "B": 4 is its width plus spacing, 3 the bare width. An index past the end gives 0.
    EXPECT_EQ(two.getGlyphOffset(3), 4.f);
    EXPECT_EQ(two.getRawGlyphWidth(3), 3.f);
    EXPECT_EQ(two.getRawGlyphWidth(99), 0.f);
}

TEST_F(BitmapTextTest, CharacterPositionsAndHitTest) {
    BitmapText text = laidOut("AB\nBA");
    EXPECT_EQ(text.getCharacterPos(1), sf::Vector2f(3, 0));
    EXPECT_EQ(text.getCharacterPos(2), sf::Vector2f(0, 7));  // the break's quad opens the next line
    // The index after the last byte is the end of the text, pen 4 + 3 = 7 on the second line.
    // Larger indexes are clamped to it.
    EXPECT_EQ(text.getCharacterPos(5), sf::Vector2f(7, 7));
    EXPECT_EQ(text.getCharacterPos(50), sf::Vector2f(7, 7));
    struct Hit {
        sf::Vector2f point;
        std::int32_t index;
    };
    // Points outside snap to the nearest line and to its ends, so (100, 3) gives the line break at
    // 2. Within a glyph the half decides: the last "A" starts at 4 with an advance of 3, so x = 5
    // gives its own index 4 and x = 6 gives 5, the place after it.
    for (const Hit& hit : {Hit{{1, 3}, 0}, Hit{{100, 3}, 2}, Hit{{1, -10}, 0}, Hit{{1, 9}, 3}, Hit{{5, 9}, 4},
                           Hit{{6, 9}, 5}, Hit{{100, 100}, 5}}) {
        EXPECT_EQ(text.findCharacterAt(hit.point), hit.index) << hit.point.x << "," << hit.point.y;
    }
    text.setScale(2, 1);
    EXPECT_EQ(text.getCharacterPos(1), sf::Vector2f(6, 0));
    // The character size is the advance, 4 for "B", doubled by the scale.
    EXPECT_EQ(text.getCharacterSize(1), sf::Vector2f(8, 6));
    EXPECT_EQ(BitmapText().findCharacterAt({0, 0}), -1);
}

// The arguments are a start index and a length. Length 0 gives a cursor one unit wide, which may
// also stand at the end, index 3 here; index 4 is past it and gives no rectangle.
TEST_F(BitmapTextTest, CursorAndSelectionRectangles) {
    const BitmapText abc = laidOut("abc");
    EXPECT_EQ(abc.getCursorRect(0, 0), sf::FloatRect(0, 0, 1, 6));
    EXPECT_EQ(abc.getCursorRect(3, 0), sf::FloatRect(abc.getCharacterPos(3).x, 0, 1, 6));
    EXPECT_TRUE(abc.getCursorRectMulti(4, 0).empty());
    EXPECT_EQ(abc.getCursorRect(1, 2), sf::FloatRect(3, 0, abc.getCharacterPos(3).x - 3, 6));

    const BitmapText lines = laidOut("AB\nBA");
    // One rectangle per line; the first ends at the pen before the break.
    EXPECT_EQ(lines.getCursorRectMulti(0, 5), (std::vector<sf::FloatRect>{{0, 0, 7, 6}, {0, 7, 7, 6}}));
    // Bytes 1 to 3 are "B", the break and the next "B". The break adds no width to either
    // rectangle, and selected alone, as below, it leaves one of width 0 at pen 7.
    EXPECT_EQ(lines.getCursorRectMulti(1, 3), (std::vector<sf::FloatRect>{{3, 0, 4, 6}, {0, 7, 4, 6}}));
    EXPECT_EQ(lines.getCursorRectMulti(2, 1), (std::vector<sf::FloatRect>{{7, 0, 0, 6}}));

    BitmapText wrapped = laidOut("AAA");
    wrapped.setMaxSizeBehavior(BitmapText::Wrap);
    wrapped.setMaxSize({7, -1});
    // Lines made by wrapping are split like those made by a break: two advances of 3, then one.
    EXPECT_EQ(wrapped.getCursorRectMulti(0, 3), (std::vector<sf::FloatRect>{{0, 0, 6, 6}, {0, 7, 3, 6}}));

    // The single form has no empty result to return, so it throws when there is no rectangle.
    EXPECT_THROW(BitmapText().getCursorRect(0, 0), std::out_of_range);
}

// A copy gets its own vertices, with the position already applied, but points to the same font.
// That font must therefore outlive every copy.
TEST_F(BitmapTextTest, CopiesKeepTheLayoutAndShareTheFont) {
    BitmapText source = laidOut("AB");
    source.setPosition(5, 5);
    source.updateMinor();
    const BitmapText copy(source);
    EXPECT_EQ(copy.getFont(), font.get());
    ASSERT_EQ(copy.getVertices().size(), source.getVertices().size());
    for (std::size_t i = 0; i < copy.getVertices().size(); ++i) {
        EXPECT_EQ(copy.getVertices()[i].position, source.getVertices()[i].position);
    }
    BitmapText assigned;
    assigned = source;
    EXPECT_EQ(assigned.getText(), "AB");
    EXPECT_EQ(assigned.getVertices().size(), 24u);
}

TEST_F(BitmapTextTest, NullFontKeepsTheLastLayout) {
    BitmapText text = laidOut("AB");
    text.setFont(nullptr);
    EXPECT_EQ(text.getVertices().size(), 24u);
    text.setText("ABCDEFG");  // stored only; queries stay inside the old vertices
    EXPECT_EQ(text.getVertices().size(), 24u);
    // Byte 6 exists in the stored string but not in the two-glyph layout, so the queries must
    // check against the vertices and fall back to the origin and white.
    EXPECT_EQ(text.getCharacterPos(6), sf::Vector2f(0, 0));
    EXPECT_EQ(text.getCharacterColor(6), sf::Color::White);
}

TEST(BitmapTextCodes, CodeStrings) {
    EXPECT_EQ(BitmapText::formatPrefix(), "\x03");
    EXPECT_EQ(BitmapText::formatCode(BitmapText::ColorB),
              "\x03"
              "b");
    EXPECT_EQ(BitmapText::formatCode(BitmapText::DarkColorA),
              "\x03"
              "A");
    EXPECT_EQ(BitmapText::formatCode(BitmapText::ResetAll),
              "\x03"
              "R");
    // A value that has no code gives an empty string, not a bare prefix, which would swallow the
    // next character.
    EXPECT_EQ(BitmapText::formatCode(static_cast<BitmapText::FormatCode>(20)), "");
    // Each channel becomes the largest digit d for which 16 * d + 15 is not above it, and at least
    // 0. So 96 gives 5 (95), 30 gives 0 and 31 gives 1.
    EXPECT_EQ(BitmapText::colorCode(255, 96, 0), "\x03*F50");
    EXPECT_EQ(BitmapText::colorCode(14, 30, 31), "\x03*001");
}

TEST(BitmapTextCodes, GlobalFont) {
    const BitmapFont font;
    EXPECT_FALSE(BitmapText::globalFontExists());
    BitmapText::setGlobalFont(&font);
    EXPECT_EQ(BitmapText::getGlobalFont(), &font);
    // The global pointer is shared by all tests in the process, and font is a local. Without the
    // reset it would dangle after this test.
    BitmapText::setGlobalFont(nullptr);
}

}  // namespace
