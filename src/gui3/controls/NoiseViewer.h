#pragma once

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "gui3/core/Events.h"
#include "gui3/core/Widget.h"
#include "noise/Noise.h"

// Shows ridged multifractal noise in grey, one sample per pixel, with its top-left pixel at
// (1000, 500) of the noise plane. The image is computed again on every resize and update.
class NoiseViewer : public gui3::Widget {
public:
    NoiseViewer();
    ~NoiseViewer() override;

    // Takes effect at the next update or resize.
    void setSettings(RidgedMFSettings newSettings) { settings = newSettings; }
    RidgedMFSettings getSettings() const { return settings; }
    // Renders the image again into the current texture, when it is valid.
    void update();
    void handleStateEvent(gui3::StateEvent event);

    bool isTextureValid() const { return textureValid; }
    const sf::Texture& getTexture() const { return texture; }

    // Draws the last image made, even after the widget shrank below one pixel.
    void onRender(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    void resizeTexture();
    void generate();

    RidgedMFSettings settings;
    sf::Texture texture;
    bool textureValid = false;
};
