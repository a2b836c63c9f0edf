#pragma once

#include <SFML/System/Vector2.hpp>

#include "gui3/core/Renderer.h"

namespace cfg {
class Config;
}

// The client's look for GUI boxes: a configured base colour and outline, a vertical
// light-to-dark gradient and per-state adjustments, all read from "qor.gui.renderer.box.*"
// at every paint.
class QORRenderer : public gui3::Renderer {
public:
    QORRenderer() = default;
    ~QORRenderer() override = default;

    void setConfig(cfg::Config* newConfig) { config = newConfig; }
    cfg::Config* getConfig() const { return config; }
    void setWhitePixel(sf::Vector2f position) { whitePixel = position; }
    sf::Vector2f getWhitePixel() const override { return whitePixel; }

    using gui3::Renderer::addPrimitive;
    void addPrimitive(gui3::Canvas& canvas, gui3::primitives::Box box) const override;
    void addPrimitive(gui3::Canvas& canvas, gui3::primitives::TintedBox box) const override;

private:
    const cfg::Config& configuration() const;

    cfg::Config* config = nullptr;
    sf::Vector2f whitePixel;
};
