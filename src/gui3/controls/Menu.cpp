/*
 * Keeps the menu blank by overriding the repaint hook with nothing.
 */
#include "gui3/controls/Menu.h"

namespace gui3 {

Menu::Menu() = default;

Menu::~Menu() = default;

void Menu::onRepaint(Canvas&) {}

}  // namespace gui3
