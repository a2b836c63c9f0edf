/*
 * Builds a widget from a text piece and a button piece, keeping a plain pointer to each after
 * handing over ownership.
 */
#include "gui3/controls/TestWidget.h"

#include <memory>

namespace gui3 {

TestWidget::TestWidget() {
    auto text = std::make_unique<pieces::Text>();
    label = text.get();
    appendPiece(std::move(text));
    label->setString("AAAHHH ES GEHT");
    auto face = std::make_unique<pieces::Button>();
    buttonFace = face.get();
    appendPiece(std::move(face));
    setComplexOverride(true);
}

TestWidget::~TestWidget() = default;

void TestWidget::onRepaint(Canvas& canvas) {
    // The face goes first, or it would cover the label.
    buttonFace->paint(canvas);
    label->paint(canvas);
}

}  // namespace gui3
