#pragma once

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <optional>
#include <vector>

#include "gui3/core/Events.h"

namespace gui3 {

// The mouse event a window event becomes, if any. pointer is the pointer position
// in the window, used for Enter and Leave, which carry no position of their own.
std::optional<MouseEvent> translateMouseEvent(const sf::Event& event, sf::Vector2i pointer);
// The key event a window event becomes, if any.
std::optional<KeyEvent> translateKeyEvent(const sf::Event& event);

// The mode closest to size: least |dw| + |dh| - bits per pixel, the earlier mode on a
// tie; the desktop mode when the list is empty.
sf::VideoMode chooseVideoMode(const std::vector<sf::VideoMode>& modes, const sf::VideoMode& desktop,
                              sf::Vector2u size);

}  // namespace gui3
