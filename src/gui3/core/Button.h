#pragma once

#include <functional>
#include <string>

#include "foundation/CallbackManager.h"
#include "gui3/core/Piece.h"
#include "gui3/core/Text.h"
#include "gui3/core/Widget.h"

namespace gui3 {

// A push button: a face and a caption filling the widget, and actions that run when
// it is clicked with the left button (also while disabled: only the face shows that).
class Button : public Widget {
public:
    Button();
    explicit Button(std::string text);
    ~Button() override;

    void setText(std::string text) { label->setString(std::move(text)); }
    const std::string& getText() const { return label->getString(); }
    CallbackManager<>::Handle addActionCallback(std::function<void()> callback, int order);
    void fireAction();

    pieces::Button& getFace() const { return *face; }
    pieces::Text& getLabel() const { return *label; }

protected:
    void onRepaint(Canvas& canvas) override;

private:
    pieces::Button* face = nullptr;
    pieces::Text* label = nullptr;
    CallbackManager<> actionCallbacks;
};

}  // namespace gui3
