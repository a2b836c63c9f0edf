#pragma once

#include <string>
#include <tuple>

#include "client/graphics/GraphicsManager.h"
#include "lua/AbstractBridge.h"
#include "lua/Ref.h"
#include "lua/ThisState.h"

namespace lua {

// bridge.gfx: the graphics operations outside the C interface: the graphics ID, the draw
// queue, image pixels, framebuffers, screenshots and text. Failures come back as values.
class GraphicsBridge : public AbstractBridge {
public:
    explicit GraphicsBridge(qor::GraphicsManager& manager) : manager(manager) {}

    void onLoad(BridgeLoader& loader) override;

    // The text options of a drawText table; missing or mistyped fields take their defaults.
    static qor::GraphicsManager::TextSettings readTextSettings(lua_State* L, int index, std::string& font);

private:
    int getID() const { return manager.getID(); }
    void clear() { manager.resetDrawState(); }
    std::tuple<int, int, int> getImagePixels(const std::string& name);
    int createFramebuffer(int width, int height);
    bool updateFramebuffer(int image, int x, int y, int width, int height, int array, unsigned int offset);
    void takeScreenshot(int buffer, const std::string& fileName) { manager.takeScreenshot(buffer, fileName); }
    Table drawText(ThisState L, const Ref& options);

    qor::GraphicsManager& manager;
};

}  // namespace lua
