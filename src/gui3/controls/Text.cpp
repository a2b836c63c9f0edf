/*
 * Shows a string through one text piece that the default constructor creates.
 */
#include "gui3/controls/Text.h"

#include <memory>

namespace gui3 {

Text::Text() {
    auto owned = std::make_unique<pieces::Text>();
    piece = owned.get();
    appendPiece(std::move(owned));
    piece->setPositionRounded(true);
}

// Delegating first makes sure the piece exists before setText uses it.
Text::Text(std::string text) : Text() { setText(std::move(text)); }

Text::~Text() = default;

void Text::onRepaint(Canvas& canvas) { piece->paint(canvas); }

}  // namespace gui3
