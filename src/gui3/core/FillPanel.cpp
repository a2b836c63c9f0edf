/*
 * Fits the panel to its parent's box and then each child to the panel's box, in that order because
 * the children's size is read from the panel. The callback repeats this when the parent or its
 * bounds change.
 */
#include "gui3/core/FillPanel.h"

namespace gui3 {

FillPanel::FillPanel()
    : sizeHandle(addStateCallback([this](StateEvent) { updateSize(); },
                                  StateEvent::ParentChanged | StateEvent::ParentBoundsChanged, 0)) {}

FillPanel::FillPanel(std::shared_ptr<Widget> widget) : FillPanel() { add(std::move(widget)); }

FillPanel::~FillPanel() { sizeHandle.remove(); }

void FillPanel::updateSize() {
    if (const Container* parent = getParent()) {
        // The inverse cancels the panel's own transform: with a shift of (10, 0), a parent box
        // starting at x = 0 gives a rect starting at x = -10.
        setRect(getCustomTransform().getInverse().transformRect(parent->getContainerBoundingBox()));
    }
    for (Widget* child : getContainedWidgets()) {
        // A resize handler may have taken a later child out meanwhile.
        if (isWidgetContained(*child)) child->setRect(getContainerBoundingBox());
    }
}

void FillPanel::updateWidgetSize(Widget& widget) { widget.setRect(getContainerBoundingBox()); }

}  // namespace gui3
