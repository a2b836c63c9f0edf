/*
 * Makes the resource source of a widget's current application usable as one fixed source. Queries
 * look the source up anew, so they follow the widget when it changes application. A
 * ResourcesChanged event on the widget triggers rebind(), which moves the subscription to the
 * current source and passes that source's events on to the binding's own listeners.
 */
#include "gui3/core/WidgetResourceBinding.h"

#include "gui3/core/Application.h"
#include "gui3/core/ResourceManager.h"
#include "gui3/core/Widget.h"

namespace gui3 {

WidgetResourceBinding::WidgetResourceBinding(Widget& widget)
    : widget(widget),
      widgetCallback(
          widget.addStateCallback([this](StateEvent) { rebind(); }, StateEvent::ResourcesChanged, 0)) {}

// Both callbacks capture this, so they are removed before the members and the base go.
WidgetResourceBinding::~WidgetResourceBinding() {
    sourceCallback.remove();
    widgetCallback.remove();
}

// Null when the widget has no application or the application has no source. The returned shared
// pointer keeps the source alive during the caller's use.
std::shared_ptr<::res::AbstractSource> WidgetResourceBinding::currentSource() const {
    const Application* application = widget.getParentApplication();
    return application != nullptr ? application->getResourceManager().getSource() : nullptr;
}

bool WidgetResourceBinding::hasSource() const { return currentSource() != nullptr; }

::res::AbstractSource& WidgetResourceBinding::getSource() const { return *currentSource(); }

bool WidgetResourceBinding::loadResource(const std::string& name, std::vector<char>& data) {
    const auto source = currentSource();
    // Without a source the call fails and data is left untouched.
    return source != nullptr && source->loadResource(name, data);
}

bool WidgetResourceBinding::resourceExists(const std::string& name) const {
    const auto source = currentSource();
    return source != nullptr && source->resourceExists(name);
}

std::vector<std::string> WidgetResourceBinding::getResourceList(std::string path, fs::ListFlags flags) const {
    const auto source = currentSource();
    return source != nullptr ? source->getResourceList(std::move(path), flags) : std::vector<std::string>();
}

void WidgetResourceBinding::rebind() {
    // Dropped first, so that no subscription to the old source remains when there is no new one.
    sourceCallback.remove();
    if (const auto source = currentSource()) {
        sourceCallback = source->addCallback(
            [this](::res::ResourceEvent event) { fireEvent(std::move(event)); }, ::res::AllResourceEvents, 0);
    }
    // Fired even when no source is left, since earlier results may no longer hold.
    fireEvent({::res::ResourceEvent::FolderModified, ""});
}

}  // namespace gui3
