#include "client/skin/QORInterface.h"

#include <SFML/System/String.hpp>
#include <algorithm>
#include <locale>
#include <string>

#include "cfg/BasicVector2f.h"
#include "cfg/Config.h"
#include "gui3/core/Application.h"
#include "scriptdata/NumberConversion.h"

namespace {

using StringKey = cfg::PrimitiveType<cfg::detail::StringKey, false>;
using IntKey = cfg::PrimitiveType<cfg::detail::IntKey, false>;
using NumberKey = cfg::PrimitiveType<cfg::detail::FloatKey, false>;

// The window system keeps a side in 16 bits; a larger side wraps, and one that wraps to 0 makes
// the X server refuse the window, which ends the process.
constexpr unsigned int largestSide = 65535;

// A window side from a configured number: truncated toward zero; NaN and negative values give
// 0, and values past the window system's range saturate at its end.
unsigned int windowSide(double value) {
    return std::min(qorc::truncateDouble<unsigned int>(static_cast<float>(value)), largestSide);
}

// "qor.game.size" as two numbers; any other length gives (0, 0).
sf::Vector2u configuredSize(const cfg::Config& config) {
    static const IntKey length("qor.game.size[length]");
    static const NumberKey width("qor.game.size[0]");
    static const NumberKey height("qor.game.size[1]");
    if (config.getCachedValue(length) != 2) return {0, 0};
    return {windowSide(config.getCachedValue(width)), windowSide(config.getCachedValue(height))};
}

}  // namespace

QORInterface::QORInterface(gui3::Application* client) : gui3::Interface(client) {
    static const StringKey title("qor.game.title");
    cfg::Config& config = client->getConfig();
    setTitle(sf::String(config.getCachedValue(title), std::locale()));
    resize(configuredSize(config), false);
    renderer.setWhitePixel(client->getWhitePixel());
    renderer.setConfig(&config);
    getRootContainer().setRendererOverride(&renderer);
}
