/*
 * Gives scripts the graphics manager's operations as plain values. Most calls are forwarded with
 * light checks or conversions; drawText does the real work. It puts the option table on the Lua
 * stack, lets readTextSettings copy the fields out through a FieldReader, then picks a bitmap or
 * scalable font by the font's name and returns the drawn rectangle. The FieldReader methods leave
 * the stack as they found it, which lets one fixed index serve for all fields.
 */
#include "scripting/bridges/client/GraphicsBridge.h"

#include <lua.hpp>

#include "client/graphics/PackedColor.h"
#include "scriptdata/NumberConversion.h"

namespace lua {

namespace {

// Reads the fields of the table at a fixed stack index.
class FieldReader {
public:
    // A relative index would shift as soon as a field is pushed, so it is made absolute here: with
    // five values on the stack, -1 becomes 5 + (-1) + 1 = 5.
    FieldReader(lua_State* L, int index) : L(L), index(index < 0 ? lua_gettop(L) + index + 1 : index) {}

    double number(const char* key, double fallback) const {
        lua_getfield(L, index, key);
        // lua_isnumber also accepts strings that convert to a number, so size = "24" reads as 24.
        const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : fallback;
        lua_pop(L, 1);
        return value;
    }
    float real(const char* key, double fallback) const { return static_cast<float>(number(key, fallback)); }
    bool flag(const char* key) const {
        lua_getfield(L, index, key);
        // Only a real boolean true counts. Lua's own truth test would also accept 0 and strings,
        // so the type is checked first.
        const bool value = lua_isboolean(L, -1) && lua_toboolean(L, -1);
        lua_pop(L, 1);
        return value;
    }
    // Packed 0xRRGGBBAA; a number that is no whole 64-bit value gives the default.
    sf::Color color(const char* key) const {
        // The default 255 is 0x000000FF, opaque black. The finite test keeps NaN and infinities
        // away from the integer conversion.
        const double value = number(key, 255);
        return qor::unpackColor(std::isfinite(value) ? qor::lowBits(value, true) : 255u);
    }
    std::string string(const char* key) const {
        lua_getfield(L, index, key);
        std::string value;
        // A strict type test, because lua_tolstring would turn a number into a string inside the
        // stack slot.
        if (lua_type(L, -1) == LUA_TSTRING) {
            std::size_t length = 0;
            const char* bytes = lua_tolstring(L, -1, &length);
            // Copied before the pop, since Lua guarantees the bytes only while the string is on
            // the stack. The explicit length keeps embedded zero bytes.
            value.assign(bytes, length);
        }
        lua_pop(L, 1);
        return value;
    }
    sf::String text() const {
        lua_getfield(L, index, "text");
        sf::String value;
        if (lua_type(L, -1) == LUA_TSTRING) {
            std::size_t length = 0;
            const char* bytes = lua_tolstring(L, -1, &length);
            value = sf::String::fromUtf8(bytes, bytes + length);
        } else if (lua_istable(L, -1)) {
            // A table is taken as a list of code points, so {72, 105} gives "Hi". An entry that is
            // no number is not skipped but appended as code 0, which keeps the later characters at
            // their positions.
            const auto count = static_cast<int>(lua_objlen(L, -1));
            for (int i = 1; i <= count; ++i) {
                lua_rawgeti(L, -1, i);
                const double code = lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : 0;
                value += static_cast<sf::Uint32>(qor::lowBits(code, true));
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
        return value;
    }

private:
    lua_State* L;
    int index;
};

}  // namespace

void GraphicsBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&GraphicsBridge::getID>("gfx.getID", *this);
    loader.bind<&GraphicsBridge::clear>("gfx.clear", *this);
    loader.bind<&GraphicsBridge::getImagePixels>("gfx.getImagePixels", *this);
    loader.bind<&GraphicsBridge::createFramebuffer>("gfx.createFramebuffer", *this);
    loader.bind<&GraphicsBridge::updateFramebuffer>("gfx.updateFramebuffer", *this);
    loader.bind<&GraphicsBridge::takeScreenshot>("gfx.takeScreenshot", *this);
    loader.bind<&GraphicsBridge::drawText>("gfx.drawText", *this);
}

std::tuple<int, int, int> GraphicsBridge::getImagePixels(const std::string& name) {
    const qor::GraphicsManager::ImagePixels pixels = manager.getImagePixels(name);
    // An array ID of -1 marks the failure; both sizes are then 0.
    if (!pixels.ok) return {-1, 0, 0};
    return {pixels.arrayID, static_cast<int>(pixels.width), static_cast<int>(pixels.height)};
}

int GraphicsBridge::createFramebuffer(int width, int height) {
    // Checked while the values are still signed: cast to 32 unsigned bits, a width of -1 would
    // become 4294967295.
    if (width <= 0 || height <= 0) return -1;
    return manager.createFramebuffer(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
}

bool GraphicsBridge::updateFramebuffer(int image, int x, int y, int width, int height, int array,
                                       unsigned int offset) {
    return manager.updateFramebuffer(image, x, y, width, height, array, offset);
}

// Copies the fields into a settings object that no longer depends on the Lua stack. The index must
// refer to a table and may be relative. The font name goes out through the parameter because
// drawText needs it to choose the font, not as part of the settings.
qor::GraphicsManager::TextSettings GraphicsBridge::readTextSettings(lua_State* L, int index,
                                                                    std::string& font) {
    const FieldReader fields(L, index);
    qor::GraphicsManager::TextSettings settings;
    settings.text = fields.text();
    settings.position = {fields.real("x", 0), fields.real("y", 0)};
    settings.vertexBuffer = qorc::truncateDouble<std::int32_t>(fields.number("vertexBuffer", -1));
    settings.detail = fields.real("detail", 1);
    settings.size = fields.real("size", 30);
    settings.alignX = fields.real("alignX", 0);
    settings.alignY = fields.real("alignY", 0);
    settings.outlineThickness = fields.real("outlineThickness", 0);
    settings.fillColor = fields.color("fillColor");
    settings.outlineColor = fields.color("outlineColor");
    settings.gradient = fields.flag("gradient");
    settings.shadowColor = fields.color("shadowColor");
    settings.spacingX = fields.real("spacingX", 0);
    settings.spacingY = fields.real("spacingY", 0);
    settings.noDraw = fields.flag("noDraw");
    settings.maxHeight = fields.real("maxHeight", -1);
    settings.maxWidth = fields.real("maxWidth", -1);
    settings.clip = fields.flag("clip");
    settings.wordWrap = fields.flag("wordWrap");
    settings.fixedWidth = fields.flag("fixedWidth");
    font = fields.string("font");
    return settings;
}

Table GraphicsBridge::drawText(ThisState L, const Ref& options) {
    // Starts as all zeros and stays so if no font can be acquired; the script still gets a table
    // with four numbers.
    sf::FloatRect rect;
    std::string font;
    options.push(L);
    // A value that is no table reads as an empty one: every field takes its default.
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
    }
    const qor::GraphicsManager::TextSettings settings = readTextSettings(L, -1, font);
    lua_pop(L, 1);
    // The suffix test is case-sensitive. A .png name whose bitmap font cannot be acquired draws
    // nothing; it does not fall back to a scalable font.
    if (font.ends_with(".png")) {
        if (auto bitmap = manager.acquireBitmapFont(font)) rect = manager.drawBitmapText(bitmap, settings);
    } else if (const sf::Font* scalable = manager.acquireScalableFont(font)) {
        rect = manager.drawScalableText(*scalable, settings);
    }
    Table result = Table::create(L, 0, 4);
    result.set("x", static_cast<double>(rect.left));
    result.set("y", static_cast<double>(rect.top));
    result.set("width", static_cast<double>(rect.width));
    result.set("height", static_cast<double>(rect.height));
    return result;
}

}  // namespace lua
