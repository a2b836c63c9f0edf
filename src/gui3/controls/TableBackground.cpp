/*
 * Draws the frame behind a table's list as a box that looks pressed and focused while the table
 * has focus, taking over the table's rect again on each resize or focus change.
 */
#include "gui3/controls/Table.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/Primitives.h"
#include "gui3/core/Renderer.h"

namespace gui3 {

Table::Background::Background(Table* table) : table(table) {
    table->addStateCallback([this](StateEvent) { update(); },
                            StateEvent::Resized | StateEvent::FocusGained | StateEvent::FocusLost, 0);
    // Gives the frame its rect right away, before the first event arrives.
    update();
}

Table::Background::~Background() = default;

void Table::Background::update() {
    setRect(table->getBaseRect());
    repaint();
}

void Table::Background::onRepaint(Canvas& canvas) {
    using primitives::Box;
    const int flags = table->isFocused() ? Box::Background | Box::Dark | Box::Pressed | Box::Focused
                                         : Box::Background | Box::Dark;
    canvas.getRenderer().addPrimitive(canvas, Box(getBaseRect(), flags, Box::Rectangle));
}

}  // namespace gui3
