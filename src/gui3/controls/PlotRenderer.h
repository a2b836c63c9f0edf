#pragma once

#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include "gui3/core/Widget.h"

// White points (or lines, or triangles) added one by one and drawn additively, so that
// overlapping marks brighten what lies below them.
class PlotRenderer : public gui3::Widget {
public:
    PlotRenderer();
    ~PlotRenderer() override;

    void setPrimitiveType(sf::PrimitiveType type) { vertices.setPrimitiveType(type); }
    // Neither plot nor clear repaints: the next rendering of the widget shows the change.
    void plot(float x, float y);
    void clear() { vertices.clear(); }
    const sf::VertexArray& getVertices() const { return vertices; }

    void onRender(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    sf::VertexArray vertices;
};
