/*
 * Classifies text one byte at a time while tracking the colour, italic and gradient in force. A
 * small state machine remembers between calls to read whether plain text, a code letter or a
 * custom colour digit comes next. Bytes therefore have to arrive in text order, and the getters
 * describe the style that applies after the latest byte.
 */
#include "gui3/core/TextFormatParser.h"

#include "gui3/core/BitmapText.h"

namespace gui3 {

namespace {

constexpr std::uint8_t codeByte = 0x03;
constexpr std::uint8_t lineBreakByte = 0x0A;

std::uint8_t hexDigitValue(std::uint8_t byte) {
    if (byte >= '0' && byte <= '9') {
        return byte - '0';
    }
    if (byte >= 'A' && byte <= 'F') {
        return byte - 'A' + 10;
    }
    if (byte >= 'a' && byte <= 'f') {
        return byte - 'a' + 10;
    }
    return 0;
}

// Maps a digit to the top of its sixteenth of the range: '0' gives 15, '8' gives 143 and 'F' gives
// 255. A byte that is no hex digit counts as 0, so it gives 15.
std::uint8_t customChannel(std::uint8_t byte) {
    return static_cast<std::uint8_t>(hexDigitValue(byte) * 16 + 15);
}

}  // namespace

TextFormatParser::TextFormatParser(sf::Color baseColor, bool parsing)
    : baseColor(baseColor), parsing(parsing), color(baseColor) {}

TextFormatParser::ByteKind TextFormatParser::read(std::uint8_t byte, std::size_t bytesAfter) {
    if (!parsing) {
        return byte == lineBreakByte ? ByteKind::LineBreak : ByteKind::Glyph;
    }
    if (state == State::Text) {
        return readText(byte, bytesAfter);
    }
    if (state == State::Code) {
        readCode(byte, bytesAfter);
        return ByteKind::Hidden;
    }
    // A code byte breaks off an unfinished custom colour; the channels read so far keep their new
    // values.
    if (byte == codeByte && bytesAfter > 0) {
        state = State::Code;
        return ByteKind::Hidden;
    }
    if (state == State::Red) {
        color.r = customChannel(byte);
        state = State::Green;
    } else if (state == State::Green) {
        color.g = customChannel(byte);
        state = State::Blue;
    } else {
        color.b = customChannel(byte);
        state = State::Text;
    }
    return ByteKind::Hidden;
}

TextFormatParser::ByteKind TextFormatParser::readText(std::uint8_t byte, std::size_t bytesAfter) {
    // A code byte that ends the text has no letter to introduce, so it counts as a glyph.
    if (byte == codeByte && bytesAfter > 0) {
        state = State::Code;
        return ByteKind::Hidden;
    }
    return byte == lineBreakByte ? ByteKind::LineBreak : ByteKind::Glyph;
}

void TextFormatParser::readCode(std::uint8_t byte, std::size_t bytesAfter) {
    // Repeated code bytes collapse into one, as the state stays Code until another byte comes.
    if (byte == codeByte) {
        return;
    }
    state = State::Text;
    if (byte >= 'a' && byte <= 'h') {
        setRgb(BitmapText::TextColors[byte - 'a']);
    } else if (byte >= 'A' && byte <= 'H') {
        const sf::Color entry = BitmapText::TextColors[byte - 'A'];
        setRgb(sf::Color(entry.r >> 1, entry.g >> 1, entry.b >> 1));
    } else if (byte == 'i') {
        italic = !italic;
    } else if (byte == 'j') {
        alternativeGradient = !alternativeGradient;
    } else if (byte == 'r') {
        setRgb(baseColor);
    } else if (byte == 'R') {
        setRgb(baseColor);
        italic = false;
    } else if (byte == '*' && bytesAfter >= 3) {
        state = State::Red;
    }
}

// Leaves alpha alone, so the opacity of the base colour survives each colour code.
void TextFormatParser::setRgb(sf::Color rgb) {
    color.r = rgb.r;
    color.g = rgb.g;
    color.b = rgb.b;
}

}  // namespace gui3
