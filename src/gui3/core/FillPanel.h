#pragma once

#include <memory>

#include "gui3/core/Panel.h"

namespace gui3 {

// An owning panel that keeps itself the size of its parent's box and every child the
// size of its own box.
class FillPanel : public AbstractPanel<EmptyPanelData> {
public:
    FillPanel();
    explicit FillPanel(std::shared_ptr<Widget> widget);
    ~FillPanel() override;

    void add(std::shared_ptr<Widget> widget) { addOwned(std::move(widget)); }
    void remove(Widget& widget) { removeOwned(widget); }
    void updateSize();
    void updateWidgetSize(Widget& widget);

private:
    CallbackManager<StateEvent>::ScopedHandle sizeHandle;
};

}  // namespace gui3
