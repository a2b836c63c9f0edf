#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <cstdint>
#include <memory>
#include <string>

#include "gui3/core/BitmapText.h"
#include "gui3/core/Events.h"
#include "gui3/core/Piece.h"

namespace gui3 {

namespace res {
class Font;
}

namespace pieces {

// A line of text inside its widget: aligned in the piece rectangle, limited by the piece
// size, dimmed while the widget is disabled, in a font found by name through the GUI
// resources (an empty name means the configured default font).
class Text : public Piece {
public:
    enum MaxSizeBehavior : std::int32_t { Shrink = 0, None = 1, Clip = 2 };

    Text();
    ~Text() override;

    void paint(Canvas& canvas) override;
    void render(sf::RenderTarget& target, sf::RenderStates states) override;

    const std::string& getString() const { return bitmapText.getText(); }
    void setString(std::string string);
    void setAlignmentX(float x);
    void setAlignmentY(float y);
    void setAlignment(float x, float y) { setAlignment({x, y}); }
    void setAlignment(sf::Vector2f newAlignment);
    sf::Vector2f getAlignment() const { return alignment; }
    void setScale(sf::Vector2f scale);
    sf::Vector2f getScale() const { return bitmapText.getScale(); }
    void setMaxSizeBehavior(MaxSizeBehavior behavior);
    MaxSizeBehavior getMaxSizeBehavior() const;
    void setClipOffset(sf::Vector2f offset);
    sf::Vector2f getClipOffset() const { return bitmapText.getClipOffset(); }
    void setPositionRounded(bool rounded);
    bool isPositionRounded() const { return positionRounded; }
    void setColor(sf::Color newColor);
    sf::Color getColor() const { return color; }

    void setFont(std::string name);
    std::string getFont() const { return fontName; }
    bool isFontDefault() const { return fontName.empty(); }
    void reloadFont();
    void updateConfig();
    void loadFont(std::string name);

    sf::Vector2f getTextPosition() const { return bitmapText.getPosition(); }
    sf::Vector2f getTextSize() const;
    sf::FloatRect getTextRect() const { return {getTextPosition(), getTextSize()}; }
    // The last line's box of [start, start + count), or the caret box for count 0.
    sf::FloatRect getSelectionBox(std::uint32_t start, std::uint32_t count) const;
    std::int32_t getCharacterAtPosition(sf::Vector2f point) const;

    void handleStateEvent(StateEvent event);
    void updateColor();
    const BitmapText& getBitmapText() const { return bitmapText; }

protected:
    void onInit() override;
    // Only the maximum size follows a bare move; the text is placed again on resizes.
    void onMove() override;
    void onResize() override;

private:
    void updateTextPosition();
    sf::Color getEffectiveColor() const;

    BitmapText bitmapText;
    std::shared_ptr<res::Font> fontResource;
    std::string fontName;
    sf::Vector2f alignment{0.5f, 0.5f};
    MaxSizeBehavior maxSizeBehavior = Shrink;
    sf::Color color = sf::Color::White;
    bool positionRounded = false;
};

}  // namespace pieces

}  // namespace gui3
