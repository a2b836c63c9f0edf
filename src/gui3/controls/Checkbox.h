#pragma once

#include <functional>
#include <string>

#include "foundation/CallbackManager.h"
#include "gui3/core/Piece.h"
#include "gui3/core/Text.h"
#include "gui3/core/Widget.h"

namespace gui3 {

// A two-state control: a box face with a label to its right. A left click inverts the
// state; the face shows it through forced flags (marked when checked, dark when not).
class Checkbox : public Widget {
public:
    enum Event : int { Changed = 1, Clicked = 2 };

    Checkbox();
    Checkbox(std::string text, bool checked);
    ~Checkbox() override;

    void setText(std::string text) { label->setString(std::move(text)); }
    std::string getText() const { return label->getString(); }
    bool isChecked() const { return checked; }
    void setChecked(bool value);
    void toggle();
    void fireEvent(Event event);
    CallbackManager<Event>::Handle addEventCallback(std::function<void(Event)> callback, int mask, int order);
    void updateButtonFlags();
    // Box size and gap from the configuration; run when the widget joins an application.
    void updateConfigValues();

    const pieces::Button& getFace() const { return *face; }
    const pieces::Text& getLabel() const { return *label; }

protected:
    void onRepaint(Canvas& canvas) override;

private:
    pieces::Button* face = nullptr;
    pieces::Text* label = nullptr;
    bool checked = false;
    CallbackManager<Event> eventCallbacks;
};

}  // namespace gui3
