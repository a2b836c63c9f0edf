// How the client's renderer paints boxes from the configured look.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cfg/Config.h"
#include "cfg/JSONConfig.h"
#include "client/skin/QORRenderer.h"
#include "gui3/core/Canvas.h"

namespace {

using gui3::primitives::Box;
using gui3::primitives::Gradient;
using gui3::primitives::Outline;
using gui3::primitives::TintedBox;

// Keeps the outlines and gradients that the box painting hands on.
class RecordingRenderer : public QORRenderer {
public:
    using QORRenderer::addPrimitive;
    // These two overrides would hide the base class's other overloads, so the using line brings
    // them back. The arguments are recorded, not drawn.
    void addPrimitive(gui3::Canvas&, Gradient gradient) const override { gradients.push_back(gradient); }
    void addPrimitive(gui3::Canvas&, Outline outline) const override { outlines.push_back(outline); }

    // Mutable because the overrides are const.
    mutable std::vector<Gradient> gradients;
    mutable std::vector<Outline> outlines;
};

// The renderer is given only a raw pointer to the result, so the caller keeps the configuration
// alive for as long as it paints.
std::unique_ptr<cfg::Config> configFrom(const std::string& json) {
    auto config = std::make_unique<cfg::Config>();
    auto source = std::make_shared<cfg::JSONConfig>();
    source->loadFromMemory(json.data(), json.size());
    config->setConfigSource(source);
    return config;
}

// The box keys: outline (0, 51, 102) unless given, thickness 2 unless given, gradient 0.25,
// base colour 153 grey, and the states' own members.
std::string boxJson(const std::string& states, const std::string& thickness = "2",
                    const std::string& outline = "[0, 51, 102, 255]") {
    // The states text is appended after the last member, so when it is not empty it has to start
    // with a comma.
    return R"({"qor": {"gui": {"renderer": {"box": {"baseColor": [153, 153, 153], "baseGradient": 0.25,
        "outlineThickness": )" +
           thickness + R"(, "outlineColor": )" + outline + R"(,
        "hover": {"color": [255, 255, 255], "interpolation": 0.5, "gradientChange": 0.25,
                  "outlineColor": [255, 0, 0, 0], "outlineInterpolation": 0.5},
        "focused": {"color": [0, 0, 0], "interpolation": 0.5, "gradientChange": -0.5,
                    "outlineColor": [0, 0, 255], "outlineInterpolation": 1, "fade": 0.5},
        "disabled": {"color": [153, 153, 153], "interpolation": 1, "fade": 0.5},
        "dark": {"fade": 1})" +
           states + "}}}}}";
}

// What one box hands on: an empty outline or fill means that no such primitive is added at all.
struct Painted {
    std::optional<sf::Color> outline;
    float thickness = 0.f;
    std::optional<sf::FloatRect> fill;
    sf::Color top;
    sf::Color bottom;
};

const sf::FloatRect rect(10, 20, 100, 50);
// rect with a 2-pixel outline taken off each side: 100 - 2 * 2 = 96 and 50 - 2 * 2 = 46.
const sf::FloatRect inset(12, 22, 96, 46);
const sf::Color grey(102, 102, 102);

// For a colour c and gradient g, the top of the fill is c + (255 - c) * g and the bottom c * (1 -
// g), each cut to an integer. The tint 102 with g = 0.25 gives 102 + 38.25, so 140, and 76.5, so
// 76. A negative g puts the lighter end at the bottom.
TEST(QORRendererTest, BoxPaintingTable) {
    struct Row {
        std::string name;
        std::string json;
        int flags;
        sf::Color tint;
        Painted expected;
    };
    const sf::Color blueOutline(0, 51, 102, 255);
    // Hover mixes 102 halfway to white, 178.5, and raises g to 0.5: 216 and 89. Its outline mixes
    // the same way, but the alpha stays 255 although the configured one is 0. Focused starts from
    // that result, halves it to 89 and brings g back to 0, so the fill is flat. With Focused and
    // Disabled the colour is 153 and g is -0.25: 153 - 25.5 gives 127 and 153 * 1.25 gives 191,
    // and two fades of 0.5 leave an alpha of 255 / 4, so 63.
    const std::vector<Row> rows = {
        {"no state", boxJson(""), 0, grey, {blueOutline, 2.f, inset, {140, 140, 140}, {76, 76, 76}}},
        {"pressed swaps the colours",
         boxJson(""),
         Box::Pressed,
         grey,
         {blueOutline, 2.f, inset, {76, 76, 76}, {140, 140, 140}}},
        {"hover",
         boxJson(""),
         Box::Hover,
         grey,
         {sf::Color(127, 25, 51), 2.f, inset, {216, 216, 216}, {89, 89, 89}}},
        {"focused blends from hover",
         boxJson(""),
         Box::Hover | Box::Focused,
         grey,
         {sf::Color(0, 0, 255, 127), 2.f, inset, {89, 89, 89, 127}, {89, 89, 89, 127}}},
        {"two fades of a half",
         boxJson(""),
         Box::Focused | Box::Disabled,
         grey,
         {sf::Color(0, 0, 255, 63), 2.f, inset, {127, 127, 127, 63}, {191, 191, 191, 63}}},
        {"a state without keys changes nothing",
         boxJson(""),
         Box::Marked | Box::Selection | Box::Background,
         grey,
         {blueOutline, 2.f, inset, {140, 140, 140}, {76, 76, 76}}},
        {"thickness 0: no outline, no inset",
         boxJson("", "0"),
         0,
         grey,
         {std::nullopt, 0.f, rect, {140, 140, 140}, {76, 76, 76}}},
        {"negative thickness: outline, full fill",
         boxJson("", "-3"),
         0,
         grey,
         {blueOutline, -3.f, rect, {140, 140, 140}, {76, 76, 76}}},
        {"faded outline below one step still insets",
         boxJson("", "2", "[0, 51, 102, 1]"),
         Box::Disabled,
         grey,
         {std::nullopt, 0.f, inset, {178, 178, 178, 127}, {114, 114, 114, 127}}},
        {"transparent fill ends after the outline",
         boxJson(""),
         0,
         sf::Color(102, 102, 102, 0),
         {blueOutline, 2.f, std::nullopt, {}, {}}},
        {"fully faded: nothing",
         boxJson(""),
         Box::Dark | Box::Hover,
         grey,
         {std::nullopt, 0.f, std::nullopt, {}, {}}},
        {"colour of another length is black",
         boxJson(R"(, "selection": {"color": [255, 255], "interpolation": 1})"),
         Box::Selection,
         grey,
         {blueOutline, 2.f, inset, {63, 63, 63}, {0, 0, 0}}},
    };
    // In the later rows the configured thickness alone decides the inset: an outline of alpha 1
    // faded by half drops to 0 and is not added, yet the fill stays 2 pixels in. Fade 1 removes
    // both parts. A colour of two numbers counts as black, and g = 0.25 lifts its top to 63.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<cfg::Config> config = configFrom(row.json);
        RecordingRenderer renderer;
        renderer.setConfig(config.get());
        gui3::VertexBuffer buffer;
        gui3::Canvas canvas(buffer, &renderer);
        // The tint takes the place of the configured base colour 153.
        renderer.addPrimitive(canvas, TintedBox(Box(rect, row.flags, Box::Rectangle), row.tint));

        // A wrong count ends the test before the list is indexed.
        ASSERT_EQ(renderer.outlines.size(), row.expected.outline ? 1u : 0u);
        if (row.expected.outline) {
            const Outline& outline = renderer.outlines[0];
            // The outline keeps the full rectangle; only the fill is moved in.
            EXPECT_EQ(outline.getRect(), rect);
            EXPECT_EQ(outline.getThickness(), row.expected.thickness);
            EXPECT_EQ(outline.getColor(), *row.expected.outline);
            for (auto side : {Outline::LeftSide, Outline::TopSide, Outline::RightSide, Outline::BottomSide})
                EXPECT_TRUE(outline.testSide(side));
        }
        ASSERT_EQ(renderer.gradients.size(), row.expected.fill ? 1u : 0u);
        if (row.expected.fill) {
            const Gradient& gradient = renderer.gradients[0];
            EXPECT_EQ(gradient.getRect(), *row.expected.fill);
            EXPECT_EQ(gradient.getDirection(), Gradient::Vertical);
            EXPECT_EQ(gradient.getFirstColor(), row.expected.top);
            EXPECT_EQ(gradient.getSecondColor(), row.expected.bottom);
        }
    }
}

TEST(QORRendererTest, EachStateNameAppliesToItsFlag) {
    // The numbers are the flag bits themselves, so the test ties each name to a value and not to a
    // constant.
    const std::pair<const char*, int> states[] = {{"marked", 16},  {"selection", 128}, {"hover", 1},
                                                  {"focused", 32}, {"background", 8},  {"dark", 64},
                                                  {"disabled", 4}};
    for (const auto& [name, flag] : states) {
        SCOPED_TRACE(name);
        const std::unique_ptr<cfg::Config> config = configFrom(
            std::string(
                R"({"qor": {"gui": {"renderer": {"box": {"outlineThickness": 1, "outlineColor": [0, 0, 0],
                "baseGradient": 0, ")") +
            name + R"(": {"fade": 0.5}}}}}})");
        RecordingRenderer renderer;
        renderer.setConfig(config.get());
        gui3::VertexBuffer buffer;
        gui3::Canvas canvas(buffer, &renderer);
        renderer.addPrimitive(canvas, TintedBox(Box(rect, flag, Box::Rectangle), grey));
        // The second box has the low eight bits set except this one: for hover, 0xff & ~1 = 0xfe.
        // Its alpha of 255 shows that no other flag brings in the fade, while the first box has
        // 127.
        renderer.addPrimitive(canvas, TintedBox(Box(rect, 0xff & ~flag, Box::Rectangle), grey));
        ASSERT_EQ(renderer.gradients.size(), 2u);
        ASSERT_EQ(renderer.outlines.size(), 2u);
        EXPECT_EQ(renderer.gradients[0].getFirstColor().a, 127);
        EXPECT_EQ(renderer.outlines[0].getColor().a, 127);
        EXPECT_EQ(renderer.gradients[1].getFirstColor().a, 255);
        EXPECT_EQ(renderer.outlines[1].getColor().a, 255);
    }
}

TEST(QORRendererTest, PlainBoxesTakeTheBaseColourAndChangesShowAtTheNextPaint) {
    const std::unique_ptr<cfg::Config> config = configFrom(boxJson(""));
    RecordingRenderer renderer;
    EXPECT_EQ(renderer.getConfig(), nullptr);
    EXPECT_EQ(renderer.getWhitePixel(), sf::Vector2f());
    renderer.setWhitePixel({0.5f, 0.5f});
    EXPECT_EQ(renderer.getWhitePixel(), sf::Vector2f(0.5f, 0.5f));
    renderer.setConfig(config.get());
    EXPECT_EQ(renderer.getConfig(), config.get());
    gui3::VertexBuffer buffer;
    gui3::Canvas canvas(buffer, &renderer);
    renderer.addPrimitive(canvas, Box(rect, 0, Box::Rectangle));
    ASSERT_EQ(renderer.gradients.size(), 1u);
    // A box without a tint uses the base colour: 153 + 25.5 gives 178 and 153 * 0.75 gives 114.
    EXPECT_EQ(renderer.gradients[0].getFirstColor(), sf::Color(178, 178, 178));
    EXPECT_EQ(renderer.gradients[0].getSecondColor(), sf::Color(114, 114, 114));

    // A reloaded configuration: the caches are dropped and the next paint reads the new value.
    auto changed = std::make_shared<cfg::JSONConfig>();
    // The base colour is fully transparent and no thickness is given, so the second paint adds
    // neither a fill nor an outline, and both counts stay at 1.
    const std::string json = R"({"qor": {"gui": {"renderer": {"box": {"baseColor": [0, 0, 0, 0]}}}}})";
    changed->loadFromMemory(json.data(), json.size());
    config->setConfigSource(changed);
    config->clearAllCaches();
    renderer.addPrimitive(canvas, Box(rect, 0, Box::Rectangle));
    EXPECT_EQ(renderer.gradients.size(), 1u);
    EXPECT_EQ(renderer.outlines.size(), 1u);
}

}  // namespace
