/*
 * Stores the arguments of the primitives as given, without checking or normalising rectangles,
 * thickness or flags.
 */
#include "gui3/core/Primitives.h"

namespace gui3::primitives {

Gradient::Gradient(sf::FloatRect rect, Direction direction, sf::Color firstColor, sf::Color secondColor)
    : rect(rect), direction(direction), firstColor(firstColor), secondColor(secondColor) {}

// With the same colour at both ends the direction makes no difference, so Horizontal is an
// arbitrary choice.
Gradient::Gradient(sf::FloatRect rect, sf::Color color) : Gradient(rect, Horizontal, color, color) {}

Outline::Outline(sf::FloatRect rect, float thickness, sf::Color color, int sides)
    : rect(rect), thickness(thickness), color(color), sides(sides) {}

Box::Box(sf::FloatRect rect, int flags, Shape shape) : rect(rect), flags(flags), shape(shape) {}

TintedBox::TintedBox(const Box& box, sf::Color tintColor) : Box(box), tintColor(tintColor) {}

}  // namespace gui3::primitives
