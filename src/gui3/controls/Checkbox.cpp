/*
 * Joins a button face and a text label into one control and keeps the face's flags in step with
 * the checked state. Each change of state passes through toggle(), which flips the value, updates
 * the face and then fires Changed. Sizes are set apart from this, when a ConfigChanged event
 * installs new resize functions on both pieces.
 */
#include "gui3/controls/Checkbox.h"

#include <memory>

#include "cfg/BasicVector2f.h"
#include "cfg/Config.h"
#include "gui3/core/Primitives.h"

namespace gui3 {

namespace {

using Flags = primitives::Box::Flags;

}  // namespace

Checkbox::Checkbox() {
    auto ownedFace = std::make_unique<pieces::Button>();
    auto ownedLabel = std::make_unique<pieces::Text>();
    // The raw pointers are taken before ownership moves to the widget; afterwards the unique
    // pointers are null.
    face = ownedFace.get();
    label = ownedLabel.get();
    appendPiece(std::move(ownedFace));
    appendPiece(std::move(ownedLabel));
    label->setAlignmentX(0);
    addMouseCallback(
        [this](MouseEvent event) {
            if (event.button != MouseEvent::Left) return;
            // Listeners get Changed from toggle() first and Clicked after it, so a Clicked
            // listener already sees the new state.
            toggle();
            fireEvent(Clicked);
        },
        MouseEvent::Click, 0);
    addStateCallback([this](StateEvent) { updateConfigValues(); }, StateEvent::ConfigChanged, 0);
    updateButtonFlags();
}

Checkbox::Checkbox(std::string text, bool checked) : Checkbox() {
    setText(std::move(text));
    setChecked(checked);
}

Checkbox::~Checkbox() { eventCallbacks.clear(); }

void Checkbox::setChecked(bool value) {
    // Setting the present value fires no event.
    if (value == checked) return;
    toggle();
}

void Checkbox::toggle() {
    checked = !checked;
    updateButtonFlags();
    fireEvent(Changed);
}

// The event is passed twice, as the mask that selects listeners and as their argument.
void Checkbox::fireEvent(Event event) { eventCallbacks.fireCallback(event, event); }

CallbackManager<Checkbox::Event>::Handle Checkbox::addEventCallback(std::function<void(Event)> callback,
                                                                    int mask, int order) {
    return eventCallbacks.addCallback(std::move(callback), mask, order);
}

void Checkbox::updateButtonFlags() {
    const int shown = checked ? Flags::Marked : Flags::Dark;
    const int other = checked ? Flags::Dark : Flags::Marked;
    // One flag is set and the other reset, so the face never keeps both.
    face->setFlagsOn(shown);
    face->resetFlags(other);
}

void Checkbox::updateConfigValues() {
    static const cfg::BasicVector2f<false> buttonSizeKey("gui.widgets.checkbox.buttonSize");
    static const cfg::PrimitiveType<cfg::detail::FloatKey, false> buttonGapKey(
        "gui.widgets.checkbox.buttonGap");
    const sf::Vector2f box = buttonSizeKey.onGet(config());
    const auto gap = static_cast<float>(config().getCachedValue(buttonGapKey));
    // Centres the box vertically: a box 16 high in a widget 40 high starts at (40 - 16) * 0.5 =
    // 12.
    face->setResizeFunction(
        [box](sf::Vector2f size) { return sf::FloatRect(0, (size.y - box.y) * 0.5f, box.x, box.y); });
    label->setResizeFunction(Piece::generateResizeFunction(box.x + gap, 0, 0, 0));
}

void Checkbox::onRepaint(Canvas& canvas) {
    face->paint(canvas);
    label->paint(canvas);
}

}  // namespace gui3
