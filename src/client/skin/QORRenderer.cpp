/*
 * Paints GUI boxes by turning their state flags into colours and handing an outline and a gradient
 * to other addPrimitive overloads. A plain Box gets the configured base colour as its tint and
 * goes on to the TintedBox overload, where the work is done. There each set flag adjusts the
 * running fill, gradient, outline and fade in table order, and the outline is drawn before the
 * fill. The configuration keys are built once, on first use, while their values are asked for at
 * each paint.
 */
#include "client/skin/QORRenderer.h"

#include <array>
#include <string>
#include <utility>

#include "cfg/BasicColor.h"
#include "cfg/Config.h"
#include "cfg/SfColor.h"
#include "gui3/core/FloatColor.h"

namespace {

using gui3::primitives::Box;
using NumberKey = cfg::PrimitiveType<cfg::detail::FloatKey, false>;
using ColorKey = cfg::BasicColor<false>;

// The keys that join this prefix live in function-local statics, so they are built on first use
// and not during static initialisation, where the order between source files is not fixed.
const std::string keyPrefix = "qor.gui.renderer.box.";

// One state of a box and how it changes the box's colours, gradient and opacity.
struct BoxSetting {
    explicit BoxSetting(Box::Flags flag, const std::string& state)
        : flag(flag),
          color(keyPrefix + state + ".color"),
          interpolation(keyPrefix + state + ".interpolation"),
          gradientChange(keyPrefix + state + ".gradientChange"),
          outlineColor(keyPrefix + state + ".outlineColor"),
          outlineInterpolation(keyPrefix + state + ".outlineInterpolation"),
          fade(keyPrefix + state + ".fade") {}

    Box::Flags flag;
    ColorKey color;
    NumberKey interpolation;
    NumberKey gradientChange;
    ColorKey outlineColor;
    NumberKey outlineInterpolation;
    NumberKey fade;
};

// Later rows blend from the result of earlier ones.
std::array<BoxSetting, 7> initBoxSettings() {
    // The row order is part of the look: a box that is both Hover and Disabled is blended toward
    // the hover colour first, and that result then toward the disabled colour.
    return {BoxSetting(Box::Marked, "marked"),         BoxSetting(Box::Selection, "selection"),
            BoxSetting(Box::Hover, "hover"),           BoxSetting(Box::Focused, "focused"),
            BoxSetting(Box::Background, "background"), BoxSetting(Box::Dark, "dark"),
            BoxSetting(Box::Disabled, "disabled")};
}

struct CommonKeys {
    ColorKey outlineColor{keyPrefix + "outlineColor"};
    NumberKey outlineThickness{keyPrefix + "outlineThickness"};
    NumberKey baseGradient{keyPrefix + "baseGradient"};
};

FloatColor readColor(const cfg::Config& config, const ColorKey& key) {
    return FloatColor(cfg::toSfColor(key.onGet(config)));
}

float readFloat(const cfg::Config& config, const NumberKey& key) {
    return static_cast<float>(config.getCachedValue(key));
}

// Blends the colour's red, green and blue toward the target's; its alpha stays.
FloatColor blendKeepingAlpha(const FloatColor& color, FloatColor target, float amount) {
    // With equal alpha at both ends the blend cannot shift it, so opacity changes through the fade
    // factor alone.
    target.a = color.a;
    return FloatColor::interpolate(color, target, amount);
}

}  // namespace

// Stands in one shared empty configuration while none is set, so a paint before setConfig does not
// dereference null.
const cfg::Config& QORRenderer::configuration() const {
    static const cfg::Config empty;
    return config != nullptr ? *config : empty;
}

void QORRenderer::addPrimitive(gui3::Canvas& canvas, gui3::primitives::Box box) const {
    static const ColorKey baseColor(keyPrefix + "baseColor");
    addPrimitive(canvas, gui3::primitives::TintedBox(box, cfg::toSfColor(baseColor.onGet(configuration()))));
}

void QORRenderer::addPrimitive(gui3::Canvas& canvas, gui3::primitives::TintedBox box) const {
    static const std::array<BoxSetting, 7> settings = initBoxSettings();
    static const CommonKeys common;
    const cfg::Config& values = configuration();

    FloatColor outline = readColor(values, common.outlineColor);
    FloatColor fill = box.getTintColor();
    const float thickness = readFloat(values, common.outlineThickness);
    float gradient = readFloat(values, common.baseGradient);
    sf::FloatRect rect = box.getRect();
    float fadeFactor = 1.f;

    for (const BoxSetting& setting : settings) {
        if (!box.testFlag(setting.flag)) continue;
        fill = blendKeepingAlpha(fill, readColor(values, setting.color),
                                 readFloat(values, setting.interpolation));
        // Changes add up instead of blending: a base of 0.2 with changes of 0.1 and -0.05 ends
        // near 0.25.
        gradient =
            static_cast<float>(static_cast<double>(gradient) + values.getCachedValue(setting.gradientChange));
        outline = blendKeepingAlpha(outline, readColor(values, setting.outlineColor),
                                    readFloat(values, setting.outlineInterpolation));
        // Fades multiply, so their order does not matter: fades of 0.5 and 0.2 leave 0.5 * 0.8 =
        // 0.4 of the opacity.
        fadeFactor =
            static_cast<float>((1.0 - values.getCachedValue(setting.fade)) * static_cast<double>(fadeFactor));
    }
    // This has to come before the gradient ends are made, because both take their alpha from
    // fill.a.
    fill.a *= fadeFactor;
    outline.a *= fadeFactor;

    FloatColor top = FloatColor::interpolate(fill, FloatColor(1.f, 1.f, 1.f, fill.a), gradient);
    FloatColor bottom = FloatColor::interpolate(fill, FloatColor(0.f, 0.f, 0.f, fill.a), gradient);
    // A pressed box has its dark end on top, which makes it look sunken.
    if (box.testFlag(Box::Pressed)) std::swap(top, bottom);

    // The alpha is tested after conversion to 8 bits, so an outline too faint to show is not drawn
    // at all.
    const sf::Color outlineColor = outline;
    if (thickness != 0.f && outlineColor.a != 0) {
        addPrimitive(canvas, gui3::primitives::Outline(rect, thickness, outlineColor,
                                                       gui3::primitives::Outline::LeftSide |
                                                           gui3::primitives::Outline::TopSide |
                                                           gui3::primitives::Outline::RightSide |
                                                           gui3::primitives::Outline::BottomSide));
    }
    // Leaving only here lets a box with a fully transparent fill keep its outline.
    if (static_cast<sf::Color>(fill).a == 0) return;
    // The fill moves inside the outline: a thickness of 2 turns a 100 by 20 box into a 96 by 16
    // fill, shifted by 2 both ways. A thickness of zero or below leaves the rectangle whole.
    if (thickness > 0.f) {
        rect = {rect.left + thickness, rect.top + thickness, rect.width - 2 * thickness,
                rect.height - 2 * thickness};
    }
    addPrimitive(canvas, gui3::primitives::Gradient(rect, gui3::primitives::Gradient::Vertical, top, bottom));
}
