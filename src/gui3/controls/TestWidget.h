#pragma once

#include "gui3/core/Piece.h"
#include "gui3/core/Text.h"
#include "gui3/core/Widget.h"

namespace gui3 {

// A button face with a fixed label on top, drawn by itself rather than batched into its
// parent; a sample of how pieces make up a widget.
class TestWidget : public Widget {
public:
    TestWidget();
    ~TestWidget() override;

    const pieces::Button& getButtonFace() const { return *buttonFace; }
    const pieces::Text& getLabel() const { return *label; }

protected:
    void onRepaint(Canvas& canvas) override;

private:
    pieces::Button* buttonFace = nullptr;
    pieces::Text* label = nullptr;
};

}  // namespace gui3
