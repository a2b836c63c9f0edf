/*
 * Holds an image as hexadecimal text inside the program and turns such text back into bytes.
 * hexDecode looks up each character in a table built on first use and joins the digits in pairs,
 * high half first. The text is a namespace-scope string filled during static initialisation, so
 * static initialisers in other source files cannot count on it being ready.
 */
#include "gui3/core/Embedded.h"

#include <array>
#include <cstdint>

namespace embedded {

namespace {

// Lies outside the digit values 0 to 15, so it cannot be mistaken for one.
constexpr std::int8_t notADigit = -1;

const std::array<std::int8_t, 256>& digitTable() {
    static const std::array<std::int8_t, 256> table = [] {
        std::array<std::int8_t, 256> values;
        values.fill(notADigit);
        for (int i = 0; i < 10; ++i) {
            values['0' + i] = static_cast<std::int8_t>(i);
        }
        for (int i = 0; i < 6; ++i) {
            values['A' + i] = static_cast<std::int8_t>(10 + i);
            values['a' + i] = static_cast<std::int8_t>(10 + i);
        }
        return values;
    }();
    return table;
}

}  // namespace

// clang-format off
const std::string fallbackFont =
    "89504e470d0a1a0a0000000d494844520000005f00000035080000000002486815000002be4944415478dac55809b6e33008"
    "d3fd6fe0d36a62071b6170b7e94cfbdf23f92e5608462c058086c6d6afc4756db82e97bcc4b572896b8de37ee8f47fbb6697"
    "0044ce95d6d06c9df7975ddff007e6f5e99897e478567f88ebdc4f31b92c89cf9af808f880efa2ed1a928e10f055a7c09ff0"
    "157eb77fe2f40516f8b4771cef8bb9f20c7fea77ccee199a7fdeb67fc1a7758a25f75994f607ff13950f2bff00cfacaaf413"
    "bec31f4eff2dc97ae58ad67ffac18a933663c63daf5c88f7265b60169bf18b37cb38d839bee0f2ea7d8e237e764edd9a228f"
    "e7e568a0458823989428a2f3f18c4f8dfff92cc2b84347c0c4e4b259772dff30726dcf0c961f66068befa8ac5cd6163e7c6c"
    "3f31fdbff8a25edabd91f02b2e6f5cc08a8d904fa2af3417859588b6e710c93fdf6596c8ffc62f6196dc870cbc6275ac0c76"
    "cd28a230c5cf4bf8f540a2dc1b18e14c24eeaa3735fb1f4f98191f253e4385e592ce2f8d9c80afbe82fa4af089840f7e667f"
    "e242b27ff3300eeb6fe18367fc2d2aeaf8c164165d73f515947c92e3e75bf5eb57fc62c9afea7d0b699acdbcd4ec5e721d4e"
    "670af0c9b9c72c5af52d9fe0cfee0ed48a8690e1a5ba8187f8a9f0ef2e8b5be796f1f57c775e7b7d39e0a79e4ddff78c8fad"
    "e62afeacf58bf5c1f257f0ef0e93a76a9ede05d07ab7e722e993bfc92ffe845f3237595f3725fd9e5bef67b3d898d722b3e0"
    "539817f9ba52f3dc7b17f59d75fe01bceb5859513b13a4babcc58c451d677d8466579f2f7226e7b637e94c7ce5c2ac5fa6f9"
    "0c3f4c7907fc9019dec40fdce7c7f63ff03f71ee46b2ff055ffdff92241fcc743feb0f23a75c32ae14dc71f6c92f2436953d"
    "cf3f7cdd6f35cbacff913325527f92a68c1069317a439591fe4af4d32f18017f8bbd501ff7882df1354e0ef8aba762d2ac76"
    "6dfed129121adb4cb14d54f363f6ff36db2e9661aff560f2cc56dd8adf7902fedf70ed3085fd01bd432f674cee948c000000"
    "0049454e44ae426082";
// clang-format on

std::vector<char> hexDecode(const std::string& text) {
    const std::array<std::int8_t, 256>& table = digitTable();
    std::vector<char> bytes;
    bytes.reserve(text.size() / 2);
    bool highHalf = true;
    for (const char c : text) {
        // Plain char may be signed; without the cast a character above 127 could give a negative
        // index.
        const std::int8_t digit = table[static_cast<unsigned char>(c)];
        if (digit == notADigit) {
            // Skipping leaves highHalf alone, so a pair may be split by spaces or line breaks.
            continue;
        }
        if (highHalf) {
            // For "4f", the 4 appends 0x40 and the f then fills the low half, giving 0x4f.
            bytes.push_back(static_cast<char>(digit << 4));
        } else {
            bytes.back() = static_cast<char>(static_cast<unsigned char>(bytes.back()) | digit);
        }
        highHalf = !highHalf;
    }
    return bytes;
}

}  // namespace embedded
