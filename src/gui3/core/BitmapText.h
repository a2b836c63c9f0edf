#pragma once

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gui3/core/BitmapFont.h"
#include "gui3/core/TextFormatParser.h"

// A piece of text set in a BitmapFont: one quad per byte, a drop shadow, a vertical
// gradient per glyph and in-band format codes (0x03 followed by a code letter). It
// takes any bytes. Setters lay the text out again only when a value really changes.
class BitmapText : public sf::Transformable, public sf::Drawable {
public:
    enum MaxSizeBehavior : std::int32_t { None = 0, Shrink = 1, Wrap = 2, Clip = 3 };
    enum FormatCode : int {
        ColorA,
        ColorB,
        ColorC,
        ColorD,
        ColorE,
        ColorF,
        ColorG,
        ColorH,
        DarkColorA,
        DarkColorB,
        DarkColorC,
        DarkColorD,
        DarkColorE,
        DarkColorF,
        DarkColorG,
        DarkColorH,
        Italic,
        AlternativeGradient,
        Reset,
        ResetAll,
    };

    static const std::array<sf::Color, 8> TextColors;

    BitmapText();
    BitmapText(const BitmapText&) = default;
    BitmapText& operator=(const BitmapText&) = default;
    ~BitmapText() override = default;

    void setFont(const BitmapFont* newFont);
    void setText(std::string newText);
    void setColor(sf::Color newColor);
    void setShadowEnabled(bool enabled);
    void setShadowColor(sf::Color newColor);
    void setShadowOffset(sf::Vector2f offset);
    void setGradientEnabled(bool enabled);
    void setFixedWidth(bool enabled);
    void setSpacing(sf::Vector2f newSpacing);
    void setModifierParsing(bool enabled);
    void setMaxSizeBehavior(MaxSizeBehavior behavior);
    void setMaxSize(sf::Vector2f size);
    void setClipOffset(sf::Vector2f offset);

    void update();
    void updateMinor();

    bool hasFont() const { return font != nullptr; }
    const BitmapFont* getFont() const { return font; }
    const std::string& getText() const { return text; }
    sf::Color getColor() const { return color; }
    bool isShadowEnabled() const { return shadowEnabled; }
    sf::Color getShadowColor() const { return shadowColor; }
    sf::Vector2f getShadowOffset() const { return shadowOffset; }
    bool isGradientEnabled() const { return gradientEnabled; }
    sf::Vector2f getMaxSize() const { return maxSize; }
    MaxSizeBehavior getMaxSizeBehavior() const { return maxSizeBehavior; }
    sf::Vector2f getClipOffset() const { return clipOffset; }
    bool isFixedWidth() const { return fixedWidth; }
    sf::Vector2f getSpacing() const { return spacing; }
    bool isParsingModifers() const { return modifierParsing; }
    sf::Vector2f getEffectiveSpacing() const;

    static void setGlobalFont(const BitmapFont* globalFont);
    static const BitmapFont* getGlobalFont();
    static bool globalFontExists();

    sf::FloatRect getRect() const;
    sf::Vector2f getSize() const;
    sf::Vector2f getUnscaledSize() const;
    float getWidth() const;
    float getHeight() const;
    sf::FloatRect calculateBounds() const;

    float getRawGlyphWidth(std::uint32_t index) const;
    sf::Vector2f getGlyphSize(std::uint32_t index) const;
    float getGlyphOffset(std::uint32_t index) const;
    sf::Vector2f getCharacterSize(std::uint32_t index) const;
    sf::Vector2f getCharacterPos(std::uint32_t index) const;
    sf::Vector2f getVertexPos(std::uint32_t index) const;
    sf::Color getCharacterColor(std::uint32_t index) const;
    sf::Color getCharacterColorB(std::uint32_t index) const;
    bool isCharacterRendered(std::uint32_t index) const;

    // The byte index at a point given relative to the text's position; -1 without a font.
    std::int32_t findCharacterAt(sf::Vector2f point) const;
    // One rectangle per line of the range [start, start + count), or the caret rectangle.
    std::vector<sf::FloatRect> getCursorRectMulti(std::uint32_t start, std::uint32_t count) const;
    sf::FloatRect getCursorRect(std::uint32_t start, std::uint32_t count) const;

    // The transformed (and, under Clip, clipped) vertices; valid until the next change.
    const std::vector<sf::Vertex>& getVertices() const;

    static std::string formatPrefix();
    static std::string formatCode(FormatCode code);
    static std::string colorCode(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    // Where each line of the last layout ended: the pen before a line-break byte
    // (hard) or before a glyph that wrapped (soft, at the byte before that glyph).
    struct LineEnd {
        std::uint32_t index;
        sf::Vector2f pen;
        bool hard;
    };

    template <class T>
    void storeAndLayOut(T& member, const T& value);
    void layOutIfFont();
    void fullLayout();
    void minorAdjustment();
    void adjustForMaxSize();
    float lineHeight() const;
    float advance(std::uint32_t index) const;
    float rawGlyphWidth(std::uint32_t index) const;
    bool hasMainVertex(std::uint32_t index, std::uint32_t corner) const;
    sf::Color mainVertexColor(std::uint32_t index, std::uint32_t corner, sf::Color fallback) const;
    sf::Vector2f toCharacterFrame(sf::Vector2f position) const;
    const LineEnd* findLineEnd(std::uint32_t index) const;
    sf::FloatRect segmentRect(std::uint32_t first, std::uint32_t last) const;
    sf::FloatRect glyphTextureRect(std::uint8_t byte, float rawWidth) const;
    void appendQuad(sf::FloatRect quad, sf::FloatRect texture, const gui3::TextFormatParser& format);
    void appendShadow();

    sf::VertexArray vertexArray{sf::Triangles};
    mutable std::vector<sf::Vertex> vertexCache;
    mutable bool vertexCacheDirty = false;
    std::string text;
    const BitmapFont* font = nullptr;
    std::vector<bool> characterRendered;
    sf::Color color = sf::Color::White;
    sf::Vector2f maxSize{-1.f, -1.f};
    MaxSizeBehavior maxSizeBehavior = None;
    sf::Transform maxSizeTransform;
    sf::Vector2f maxSizeScale{1.f, 1.f};
    sf::Vector2f clipOffset;
    sf::Vector2f spacing;
    bool fixedWidth = false;
    bool modifierParsing = true;
    bool shadowEnabled = true;
    sf::Color shadowColor{0, 0, 0, 128};
    sf::Vector2f shadowOffset{1.f, 1.f};
    bool gradientEnabled = true;
    sf::FloatRect layoutBounds;
    std::uint32_t mainVertexStart = 0;
    std::vector<LineEnd> lineEnds;  // see LineEnd
};
