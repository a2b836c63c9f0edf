#pragma once

#include <SFML/Window/WindowHandle.hpp>
#include <string>

namespace clienttest {

// A top-level window of the display named by $DISPLAY with that title, or 0.
sf::WindowHandle findTopLevelWindow(const std::string& title);

}  // namespace clienttest
