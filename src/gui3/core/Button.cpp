/*
 * Builds a button from a face and a caption and turns left clicks into calls of the action
 * callbacks, which fireAction also runs when called directly.
 */
#include "gui3/core/Button.h"

#include <memory>

namespace gui3 {

namespace {

constexpr int actionMask = 1;

}  // namespace

Button::Button() {
    auto ownedFace = std::make_unique<pieces::Button>();
    auto ownedLabel = std::make_unique<pieces::Text>();
    // The plain pointers are taken before the moves below, which leave the owning ones empty.
    face = ownedFace.get();
    label = ownedLabel.get();
    appendPiece(std::move(ownedFace));
    appendPiece(std::move(ownedLabel));
    label->setPositionRounded(true);
    addMouseCallback(
        [this](MouseEvent event) {
            if (event.button == MouseEvent::Left) fireAction();
        },
        MouseEvent::Click, 0);
}

Button::Button(std::string text) : Button() { setText(std::move(text)); }

Button::~Button() { actionCallbacks.clear(); }

CallbackManager<>::Handle Button::addActionCallback(std::function<void()> callback, int order) {
    return actionCallbacks.addCallback(std::move(callback), actionMask, order);
}

void Button::fireAction() { actionCallbacks.fireCallback(actionMask); }

void Button::onRepaint(Canvas& canvas) {
    // The face goes first so that the caption lies over it.
    face->paint(canvas);
    label->paint(canvas);
}

}  // namespace gui3
