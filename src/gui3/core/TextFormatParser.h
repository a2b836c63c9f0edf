#pragma once

#include <SFML/Graphics/Color.hpp>
#include <cstddef>
#include <cstdint>

namespace gui3 {

// Reads text bytes through the in-band format codes: 0x03 opens a code whose
// letter sets a palette colour, italic, the alternative gradient or a reset, and
// "*" followed by three hex digits sets a custom colour.
class TextFormatParser {
public:
    enum class ByteKind { Glyph, LineBreak, Hidden };

    TextFormatParser(sf::Color baseColor, bool parsing);

    // The kind of the next byte; bytesAfter is how many bytes of text follow it.
    ByteKind read(std::uint8_t byte, std::size_t bytesAfter);

    sf::Color getColor() const { return color; }
    bool isItalic() const { return italic; }
    bool isAlternativeGradient() const { return alternativeGradient; }

private:
    enum class State { Text, Code, Red, Green, Blue };

    ByteKind readText(std::uint8_t byte, std::size_t bytesAfter);
    void readCode(std::uint8_t byte, std::size_t bytesAfter);
    void setRgb(sf::Color rgb);

    sf::Color baseColor;
    bool parsing;
    sf::Color color;
    bool italic = false;
    bool alternativeGradient = false;
    State state = State::Text;
};

}  // namespace gui3
