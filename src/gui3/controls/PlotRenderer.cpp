/*
 * Gathers plotted vertices in one array, which each rendering hands to the target in a single draw
 * call.
 */
#include "gui3/controls/PlotRenderer.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Vertex.hpp>

PlotRenderer::PlotRenderer() {
    setComplexOverride(true);
    setPrimitiveType(sf::Points);
}

PlotRenderer::~PlotRenderer() = default;

void PlotRenderer::plot(float x, float y) { vertices.append(sf::Vertex({x, y}, sf::Color::White, {0, 0})); }

void PlotRenderer::onRender(sf::RenderTarget& target, sf::RenderStates states) const {
    // The states came by value, so both changes end with this draw.
    states.blendMode = sf::BlendAdd;
    states.texture = nullptr;
    target.draw(vertices, states);
}
