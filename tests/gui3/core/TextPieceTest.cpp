/*
 * Exercises the text piece inside a real widget: font loading, alignment, dimming, repaint
 * requests, size limits and character queries. The fixture builds two applications with different
 * default fonts, puts an interface on each, and hangs one widget with one text piece under the
 * first. Moving the widget between the interfaces makes the piece load its font again, and the
 * font source records which names were asked for. The other tests change the piece through its
 * setters and read back the laid-out text, its vertices or the widget's repaint flag.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cfg/JSONConfig.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"
#include "gui3/core/Interface.h"
#include "gui3/core/Text.h"

namespace {

using gui3::pieces::Text;

// Serves the fallback font under the names it knows and records every name asked for.
class RecordingFonts : public guitest::FallbackFontResources {
public:
    // The name is recorded before the lookup, so requests that end in null are visible to the
    // tests too.
    std::shared_ptr<gui3::res::Font> acquireFont(std::string name) override {
        requested.push_back(name);
        return known.count(name) != 0 ? FallbackFontResources::acquireFont(name) : nullptr;
    }

    std::set<std::string> known{"fontA", "fontB", "named"};
    std::vector<std::string> requested;
};

class FontApplication : public gui3::Application {
public:
    explicit FontApplication(const std::string& defaultFont) {
        // The font name is pasted into the JSON without escaping, so it must not contain quotes or
        // backslashes.
        const std::string json = R"({"gui": {"pieces": {"text": {"font": ")" + defaultFont + R"("}}}})";
        auto source = std::make_shared<cfg::JSONConfig>();
        source->loadFromMemory(json.data(), json.size());
        config.setConfigSource(source);
    }

    gui3::res::ResourceManager& getResourceManager() const override { return fonts; }
    sf::Vector2f getWhitePixel() const override { return fonts.getWhitePixel(); }
    cfg::Config& getConfig() const override { return config; }

    // Mutable because the const getters above hand out non-const references to these members.
    mutable RecordingFonts fonts;
    mutable cfg::Config config;
};

class TextPieceTest : public ::testing::Test {
protected:
    // The raw pointer is taken before ownership moves to the widget. Adding the widget to the
    // first root container comes last, so the piece is already attached when it meets the first
    // application and loads "fontA" from there.
    TextPieceTest() {
        gltest::pinLoadedDrivers();
        widget->setSize(100, 20);
        widget->setRendererOverride(&renderer);
        auto owned = std::make_unique<Text>();
        text = owned.get();
        widget->appendPiece(std::move(owned));
        first.getRootContainer().addWidget(*widget);
    }

    // Repaints first to clear a flag left by earlier setters; without that, the result would be
    // true whatever the change did.
    bool repaintedBy(const std::function<void()>& change) {
        widget->performRepaint();
        change();
        return widget->isRepaintNeeded();
    }

    // Members are destroyed in reverse order, so the widget goes before the interfaces, the
    // interfaces before the applications they point to, and the renderer last. Keep this order
    // when adding members.
    gui3::Renderer renderer;
    FontApplication appA{"fontA"};
    FontApplication appB{"fontB"};
    gui3::Interface first{&appA};
    gui3::Interface second{&appB};
    std::unique_ptr<gui3::Widget> widget = std::make_unique<gui3::Widget>();
    // Not owned: the widget holds the piece, so this pointer is valid as long as the widget keeps
    // it.
    Text* text = nullptr;
};

TEST_F(TextPieceTest, NewPieceDefaultsAndConfiguredFont) {
    Text detached;
    EXPECT_EQ(detached.getColor(), sf::Color::White);
    EXPECT_EQ(detached.getAlignment(), sf::Vector2f(0.5f, 0.5f));
    EXPECT_EQ(detached.getMaxSizeBehavior(), Text::Shrink);
    EXPECT_FALSE(detached.getBitmapText().hasFont());
    EXPECT_EQ(detached.getCharacterAtPosition({0, 0}), -1);

    // Without this check the loop below would pass on an empty list of requests.
    ASSERT_FALSE(appA.fonts.requested.empty());
    for (const std::string& name : appA.fonts.requested) EXPECT_EQ(name, "fontA");
    EXPECT_EQ(text->getBitmapText().getFont(), &appA.fonts.getFont());
    EXPECT_TRUE(text->isFontDefault());
    EXPECT_EQ(text->getRect(), sf::FloatRect(0, 0, 100, 20));
}

TEST_F(TextPieceTest, FontFollowsTheNameAndTheApplication) {
    second.getRootContainer().addWidget(*widget);
    EXPECT_EQ(appB.fonts.requested.front(), "fontB");
    EXPECT_TRUE(text->getBitmapText().hasFont());

    text->setFont("named");
    EXPECT_EQ(appB.fonts.requested.back(), "fontB");  // the name waits for the next load
    text->reloadFont();
    EXPECT_EQ(appB.fonts.requested.back(), "named");
    text->setFont("unknown");
    // Going back to the first interface triggers the load that picks up the new name. The
    // recording source does not know "unknown" and returns null.
    first.getRootContainer().addWidget(*widget);
    EXPECT_EQ(appA.fonts.requested.back(), "unknown");
    // The previous resource is released: the text must not keep its glyphs.
    EXPECT_FALSE(text->getBitmapText().hasFont());
}

TEST_F(TextPieceTest, AlignmentAndRoundingTable) {
    text->setString("Meadow");
    text->setMaxSizeBehavior(Text::None);
    const sf::Vector2f raw = text->getBitmapText().getSize();
    // Scaling by the inverse of the unscaled size makes the text 40 by 10 whatever the font's
    // metrics are, so the table can use fixed numbers. Shrinking is switched off above so that it
    // cannot alter that size.
    text->setScale({40 / raw.x, 10 / raw.y});
    ASSERT_NEAR(text->getTextSize().x, 40, 1e-4);
    ASSERT_NEAR(text->getTextSize().y, 10, 1e-4);
    text->clearResizeFunction();

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The free space is 60 by 10, and the alignment picks a share of it: with 0.5 the text starts
    // at 5 + 30 = 35 and 5 + 5 = 10. The rounded rows match adding 0.5 and cutting toward zero:
    // 10.5 gives 11, 3.49 gives 3, and -2.7 becomes -2.2 and then -2.
    const struct {
        sf::FloatRect rect;
        sf::Vector2f alignment;
        bool rounded;
        sf::Vector2f expected;
    } cases[] = {
        {{5, 5, 100, 20}, {0, 0}, false, {5, 5}},
        {{5, 5, 100, 20}, {1, 1}, false, {65, 15}},
        {{5, 5, 100, 20}, {0.5f, 0.5f}, false, {35, 10}},
        {{10.5f, 3.49f, 100, 20}, {0, 0}, true, {11, 3}},
        {{-2.7f, 0, 100, 20}, {0, 0}, true, {-2, 0}},
        {{10.5f, 3.49f, 100, 20}, {0, 0}, false, {10.5f, 3.49f}},
        // Beyond the integer range the position saturates; NaN gives 0.
        {{1e30f, nan, 100, 20}, {0, 0}, true, {9.223372e18f, 0}},
        {{-1e30f, 0, 100, 20}, {0, 0}, true, {-9.223372e18f, 0}},
    };
    for (const auto& c : cases) {
        text->setRect(c.rect);
        text->setAlignment(c.alignment);
        text->setPositionRounded(c.rounded);
        // Around 9.2e18 neighbouring floats lie far more than 1e-4 apart, so for the saturated
        // rows this tolerance amounts to an exact match.
        EXPECT_NEAR(text->getTextPosition().x, c.expected.x, 1e-4) << c.rect.left << " " << c.alignment.x;
        EXPECT_NEAR(text->getTextPosition().y, c.expected.y, 1e-4) << c.rect.top << " " << c.alignment.y;
    }
    // A bare move keeps the text where it was.
    const sf::Vector2f placed = text->getTextPosition();
    text->setPosition(50, 50);
    EXPECT_EQ(text->getTextPosition(), placed);
}

TEST_F(TextPieceTest, DimmedWhileDisabled) {
    text->setColor(sf::Color(10, 20, 30, 255));
    widget->setEnabled(false);
    // Disabling halves the alpha of the drawn text, 255 to 127 with the fraction dropped, while
    // getColor keeps returning the configured colour. Enabling restores the drawn colour from it.
    EXPECT_EQ(text->getBitmapText().getColor(), sf::Color(10, 20, 30, 127));
    EXPECT_EQ(text->getColor(), sf::Color(10, 20, 30, 255));
    widget->setEnabled(true);
    EXPECT_EQ(text->getBitmapText().getColor(), sf::Color(10, 20, 30, 255));
}

TEST_F(TextPieceTest, EqualValuesDoNotRepaint) {
    text->setString("same");
    text->setColor(sf::Color::Red);
    text->setAlignment(0.25f, 0.75f);
    text->setScale({2, 2});
    // Every entry sets a value the piece already has. The first five repeat the setters above;
    // Shrink and unrounded positions were never changed from their initial state.
    const std::vector<std::function<void()>> unchanged = {
        [&] { text->setString("same"); },          [&] { text->setColor(sf::Color::Red); },
        [&] { text->setAlignment(0.25f, 0.75f); }, [&] { text->setAlignmentX(0.25f); },
        [&] { text->setScale({2, 2}); },           [&] { text->setMaxSizeBehavior(Text::Shrink); },
        [&] { text->setPositionRounded(false); },
    };
    for (std::size_t i = 0; i < unchanged.size(); ++i) {
        EXPECT_FALSE(repaintedBy(unchanged[i])) << i;
    }
    EXPECT_TRUE(repaintedBy([&] { text->setString("other"); }));
    EXPECT_TRUE(repaintedBy([&] { text->setColor(sf::Color::Blue); }));
    EXPECT_TRUE(repaintedBy([&] { text->setAlignmentY(0); }));
}

TEST_F(TextPieceTest, ShrinkNoneAndClip) {
    text->setString("A text far wider than its piece of one hundred units");
    text->setAlignment(0, 0);
    const sf::FloatRect piece = text->getRect();
    // Shrinking must fit the text to the piece but not overdo it: with a width of 100 the result
    // has to lie between 99 and about 100.
    EXPECT_LE(text->getTextSize().x, piece.width + 1e-3f);
    EXPECT_GT(text->getTextSize().x, piece.width - 1);

    text->setMaxSizeBehavior(Text::None);
    EXPECT_GT(text->getTextSize().x, piece.width * 2);

    text->setMaxSizeBehavior(Text::Clip);
    EXPECT_EQ(text->getMaxSizeBehavior(), Text::Clip);
    // The size reported for the text is not what clipping is judged by; the vertices are. None may
    // pass the right edge, and the furthest must come within 10 units of it, which shows that the
    // text was cut there and not dropped.
    float rightmost = 0;
    for (const sf::Vertex& vertex : text->getBitmapText().getVertices()) {
        rightmost = std::max(rightmost, vertex.position.x);
    }
    EXPECT_LE(rightmost, piece.left + piece.width + 1e-3f);
    EXPECT_GT(rightmost, piece.width - 10);

    gui3::VertexBuffer buffer;
    gui3::Canvas canvas(buffer, &renderer);
    text->paint(canvas);
    // Painting into an empty buffer adds as many vertices as the bitmap text holds after clipping.
    EXPECT_EQ(canvas.getVertexCount(), text->getBitmapText().getVertices().size());
}

TEST_F(TextPieceTest, SelectionBoxAndCharacterQueries) {
    text->setString("abcdef");
    text->setMaxSizeBehavior(Text::None);
    const sf::Vector2f at = text->getTextPosition();
    // The second argument is a length, not an end index: both boxes start at character 2, and a
    // length of 0 gives a narrower caret box at the same left edge.
    const sf::FloatRect range = text->getSelectionBox(2, 3);
    const sf::FloatRect caret = text->getSelectionBox(2, 0);
    EXPECT_FLOAT_EQ(range.left, caret.left);
    EXPECT_GT(range.width, caret.width);
    EXPECT_GT(range.left, at.x);
    // A point one unit inside the box's top left corner must map back to the index the box was
    // made from.
    EXPECT_EQ(text->getCharacterAtPosition({range.left + 1, range.top + 1}), 2);
}

}  // namespace
