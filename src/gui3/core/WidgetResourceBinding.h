#pragma once

#include "foundation/CallbackManager.h"
#include "gui3/core/Events.h"
#include "res/AbstractSource.h"

namespace gui3 {

class Widget;

// The resources of whatever application a widget belongs to at the moment, as a source.
// The widget must outlive the binding.
class WidgetResourceBinding : public ::res::AbstractSource {
public:
    explicit WidgetResourceBinding(Widget& widget);
    ~WidgetResourceBinding() override;

    bool hasSource() const;
    // Valid only while hasSource() is true.
    ::res::AbstractSource& getSource() const;

    bool loadResource(const std::string& name, std::vector<char>& data) override;
    bool resourceExists(const std::string& name) const override;
    std::vector<std::string> getResourceList(std::string path, fs::ListFlags flags) const override;
    void pollChanges() override {}

private:
    std::shared_ptr<::res::AbstractSource> currentSource() const;
    void rebind();

    Widget& widget;
    CallbackManager<StateEvent>::ScopedHandle widgetCallback;
    ::res::AbstractSource::Callbacks::ScopedHandle sourceCallback;
};

}  // namespace gui3
