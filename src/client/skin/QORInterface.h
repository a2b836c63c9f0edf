#pragma once

#include "client/skin/QORRenderer.h"
#include "gui3/core/Interface.h"

namespace gui3 {
class Application;
}

// The client's game window: title and first size from the configuration, every widget in
// it painted by the client's renderer.
class QORInterface : public gui3::Interface {
public:
    // The client application (QORClient) that owns the window.
    explicit QORInterface(gui3::Application* client);
    ~QORInterface() override = default;

    const QORRenderer& getRenderer() const { return renderer; }

private:
    QORRenderer renderer;
};
