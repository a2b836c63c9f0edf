/*
 * Places a string inside a piece's rectangle and keeps its font and colour in step with the
 * widget. Setters change the wrapped bitmapText and mostly end in updateTextPosition, which
 * recomputes the aligned position from the rectangle and the scaled text size and then requests a
 * repaint. The font comes from the widget's resources, so it is first loaded in onInit, and state
 * events later refresh the font or the colour. Position queries convert between the piece's
 * coordinates and those of the text.
 */
#include "gui3/core/Text.h"

#include "cfg/Config.h"
#include "foundation/NumberConversion.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/ResourceManager.h"
#include "gui3/core/Widget.h"

namespace gui3::pieces {

namespace {

constexpr int everyEvent = 0x7fffffff;

BitmapText::MaxSizeBehavior toTextBehavior(Text::MaxSizeBehavior behavior) {
    switch (behavior) {
        case Text::None:
            return BitmapText::None;
        case Text::Clip:
            return BitmapText::Clip;
        default:
            return BitmapText::Shrink;
    }
}

// Adding a half before truncating rounds to the nearest whole coordinate: 12.6 becomes 13.1 and
// then 13.
float roundedCoordinate(float value, bool rounded) {
    return rounded ? static_cast<float>(truncateDouble<long long>(value + 0.5f)) : value;
}

std::string defaultFontName(const cfg::Config& config) {
    // The key is built once, while the value is requested from the given config on each call.
    static const cfg::PrimitiveType<cfg::detail::StringKey, false> defaultFont("gui.pieces.text.font");
    return config.getCachedValue(defaultFont);
}

}  // namespace

Text::Text() {
    bitmapText.setMaxSizeBehavior(BitmapText::Shrink);
    updateTextPosition();
    color = sf::Color::White;
    bitmapText.setColor(getEffectiveColor());
    // No widget exists yet, so this only stores a function that fills the widget; it is applied on
    // attachment.
    setAutoResizeFunction();
}

Text::~Text() = default;

void Text::setString(std::string string) {
    // An unchanged string avoids a new layout and a repaint, as do the matching checks in the
    // other setters.
    if (string == bitmapText.getText()) return;
    bitmapText.setText(std::move(string));
    updateTextPosition();
}

void Text::setAlignmentX(float x) { setAlignment({x, alignment.y}); }

void Text::setAlignmentY(float y) { setAlignment({alignment.x, y}); }

void Text::setAlignment(sf::Vector2f newAlignment) {
    if (newAlignment == alignment) return;
    alignment = newAlignment;
    updateTextPosition();
}

void Text::setScale(sf::Vector2f scale) {
    if (scale == bitmapText.getScale()) return;
    bitmapText.setScale(scale);
    bitmapText.updateMinor();
    updateTextPosition();
}

void Text::setMaxSizeBehavior(MaxSizeBehavior behavior) {
    if (behavior == maxSizeBehavior) return;
    maxSizeBehavior = behavior;
    bitmapText.setMaxSizeBehavior(toTextBehavior(behavior));
    updateTextPosition();
}

Text::MaxSizeBehavior Text::getMaxSizeBehavior() const {
    switch (bitmapText.getMaxSizeBehavior()) {
        case BitmapText::None:
            return None;
        case BitmapText::Clip:
            return Clip;
        default:
            return Shrink;
    }
}

void Text::setClipOffset(sf::Vector2f offset) {
    if (offset == bitmapText.getClipOffset()) return;
    bitmapText.setClipOffset(offset);
    updateTextPosition();
}

void Text::setPositionRounded(bool rounded) {
    if (rounded == positionRounded) return;
    positionRounded = rounded;
    updateTextPosition();
}

void Text::setColor(sf::Color newColor) {
    if (newColor == color) return;
    color = newColor;
    bitmapText.setColor(getEffectiveColor());
    repaint();
}

void Text::setFont(std::string name) {
    if (fontResource && name == fontName) return;
    fontName = std::move(name);
}

void Text::reloadFont() {
    // With the old reference dropped, any font that loadFont acquires differs from the stored
    // null, so the glyphs are set again even if the same resource comes back.
    fontResource.reset();
    loadFont(fontName);
}

void Text::updateConfig() {
    // Only a text without a font name of its own follows the configured default, so a named font
    // is left alone.
    if (fontName.empty()) loadFont(fontName);
}

void Text::loadFont(std::string name) {
    // Only the local copy is filled in. fontName stays empty, so a later config change can still
    // choose another default.
    if (name.empty()) name = defaultFontName(config());
    std::shared_ptr<res::Font> font = resources().acquireFont(std::move(name));
    if (font == fontResource) {
        // The glyphs of a released resource may be gone: never keep pointing at them.
        if (!font) bitmapText.setFont(nullptr);
        return;
    }
    // Holding the resource keeps its font alive for as long as bitmapText points at it.
    fontResource = std::move(font);
    bitmapText.setFont(fontResource ? fontResource->getFont() : nullptr);
    updateTextPosition();
}

sf::Vector2f Text::getTextSize() const {
    const sf::Vector2f size = bitmapText.getSize();
    const sf::Vector2f scale = bitmapText.getScale();
    return {size.x * scale.x, size.y * scale.y};
}

// Uses the last of the boxes reported for the range and shifts it by the text's position into the
// piece's coordinates. A range without boxes gives an empty rectangle.
sf::FloatRect Text::getSelectionBox(std::uint32_t start, std::uint32_t count) const {
    const std::vector<sf::FloatRect> boxes = bitmapText.getCursorRectMulti(start, count);
    if (boxes.empty()) return {};
    sf::FloatRect box = boxes.back();
    box.left += getTextPosition().x;
    box.top += getTextPosition().y;
    return box;
}

std::int32_t Text::getCharacterAtPosition(sf::Vector2f point) const {
    // The reverse shift: with the text at (10, 5), the point (14, 9) is looked up as (4, 4).
    return bitmapText.findCharacterAt(point - getTextPosition());
}

void Text::paint(Canvas& canvas) { canvas.addVertices(bitmapText.getVertices()); }

// Draws the text object directly instead of going through paint and the piece's own vertex buffer.
void Text::render(sf::RenderTarget& target, sf::RenderStates states) { target.draw(bitmapText, states); }

void Text::onInit() {
    getWidget()->addStateCallback([this](StateEvent event) { handleStateEvent(event); }, everyEvent, 0);
    // Before attachment resources() can only offer the null manager, so this is the first chance
    // to get a real font. The enabled state is also known only now, hence the colour update after
    // it.
    reloadFont();
    updateColor();
}

void Text::onMove() { bitmapText.setMaxSize(getSize()); }

void Text::onResize() {
    // The limit is set before the position is computed, because it can affect the text size that
    // the alignment uses.
    bitmapText.setMaxSize(getSize());
    updateTextPosition();
}

void Text::handleStateEvent(StateEvent event) {
    switch (event.type) {
        case StateEvent::EnabledChanged:
            updateColor();
            break;
        case StateEvent::ApplicationChanged:
            // Another application brings another resource manager, so the font is acquired anew
            // from it.
            reloadFont();
            break;
        case StateEvent::ResourcesChanged:
        case StateEvent::ConfigChanged:
            updateConfig();
            break;
        default:
            break;
    }
}

void Text::updateColor() {
    bitmapText.setColor(getEffectiveColor());
    repaint();
}

// Alignment distributes the free space: 0 is left or top, 1 is right or bottom. With a left edge
// of 10, a width of 100 and a text 40 wide, 0.5 gives 10 + 60 * 0.5 = 40. A text 120 wide has a
// free space of -20 and starts at 0, sticking out equally on both sides.
void Text::updateTextPosition() {
    const sf::FloatRect rect = getRect();
    const sf::Vector2f size = getTextSize();
    const sf::Vector2f candidate(
        roundedCoordinate(rect.left + (rect.width - size.x) * alignment.x, positionRounded),
        roundedCoordinate(rect.top + (rect.height - size.y) * alignment.y, positionRounded));
    if (candidate != bitmapText.getPosition()) {
        bitmapText.setPosition(candidate);
        bitmapText.updateMinor();
    }
    // Repaints even if the position is unchanged, since the caller may have altered the string,
    // font or clipping.
    repaint();
}

sf::Color Text::getEffectiveColor() const {
    const Widget* owner = getWidget();
    if (owner == nullptr || owner->isEnabled()) return color;
    // A disabled widget's text is drawn at half opacity: an alpha of 255 becomes 127. The chosen
    // colour itself is kept.
    return {color.r, color.g, color.b, static_cast<sf::Uint8>(color.a >> 1)};
}

}  // namespace gui3::pieces
