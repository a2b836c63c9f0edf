#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "gui3/core/Container.h"

namespace gui3 {

struct EmptyPanelData {};

// A container that also owns the widgets added through it. Ownership ends when a
// widget gets another parent; the reference is released by a deferred call.
template <typename Data>
class AbstractPanel : public Container {
public:
    struct OwnedWidget {
        std::shared_ptr<Widget> widget;
        Data data;
        CallbackManager<StateEvent>::ScopedHandle handle;

        OwnedWidget() = default;
        OwnedWidget(OwnedWidget&&) noexcept = default;
        OwnedWidget& operator=(OwnedWidget&& other) noexcept {
            // The callback goes before the reference it watches.
            handle = std::move(other.handle);
            widget = std::move(other.widget);
            data = std::move(other.data);
            return *this;
        }
        ~OwnedWidget() { handle.remove(); }
    };

    AbstractPanel() = default;
    // Drops every owned widget, highest address first, and releases them at once. No
    // release call is queued: the destruction of the Widget part would cancel it anyway.
    ~AbstractPanel() override {
        while (!ownedWidgets.empty()) {
            pendingReleases.push_back(std::move(ownedWidgets.back()));
            ownedWidgets.pop_back();
        }
        releasePending();
    }

protected:
    using OwnedIterator = typename std::vector<OwnedWidget>::iterator;

    bool takeOwnership(std::shared_ptr<Widget> widget) {
        if (!widget) return false;
        const auto place = findOwned(widget.get());
        if (place != ownedWidgets.end() && place->widget.get() == widget.get()) return false;
        OwnedWidget entry;
        Widget* watched = widget.get();
        entry.handle = watched->addStateCallback(
            [this, watched](StateEvent) { handleParentChange(*watched); }, StateEvent::ParentChanged, 0);
        entry.widget = std::move(widget);
        ownedWidgets.insert(place, std::move(entry));
        return true;
    }

    void dropOwnership(OwnedIterator entry) {
        pendingReleases.push_back(std::move(*entry));
        ownedWidgets.erase(entry);
        invokeLater([this] { releasePending(); }, 0);
    }

    // The owned entry of the widget, or end().
    OwnedIterator findOwnedEntry(const Widget& widget) {
        const auto place = findOwned(&widget);
        return place != ownedWidgets.end() && place->widget.get() == &widget ? place : ownedWidgets.end();
    }
    bool isOwnedEnd(OwnedIterator entry) const { return entry == ownedWidgets.end(); }

    void addOwned(std::shared_ptr<Widget> widget) {
        Widget* raw = widget.get();
        if (!takeOwnership(std::move(widget))) return;
        // Leaving its old parent on the way in must not end the ownership just taken.
        Widget* const outer = std::exchange(adding, raw);
        addWidget(*raw);
        adding = outer;
    }

    void removeOwned(Widget& widget) {
        if (!removeWidget(widget)) return;
        const auto entry = findOwnedEntry(widget);
        if (entry != ownedWidgets.end()) dropOwnership(entry);
    }

private:
    OwnedIterator findOwned(const Widget* widget) {
        return std::lower_bound(
            ownedWidgets.begin(), ownedWidgets.end(), widget,
            [](const OwnedWidget& entry, const Widget* w) { return entry.widget.get() < w; });
    }

    void handleParentChange(Widget& widget) {
        if (widget.getParent() == this || &widget == adding) return;
        const auto entry = findOwnedEntry(widget);
        if (entry != ownedWidgets.end()) dropOwnership(entry);
    }

    void releasePending() {
        // Releasing may destroy a widget whose destruction reaches this panel again,
        // so the entries leave the list before they are destroyed.
        std::vector<OwnedWidget> releasing;
        releasing.swap(pendingReleases);
        for (OwnedWidget& entry : releasing) {
            entry.handle.remove();
            entry.widget.reset();
        }
        releasing.clear();
        if (pendingReleases.empty()) pendingReleases.swap(releasing);
    }

    std::vector<OwnedWidget> ownedWidgets;
    std::vector<OwnedWidget> pendingReleases;
    Widget* adding = nullptr;
};

// The plain owning panel.
class Panel : public AbstractPanel<EmptyPanelData> {
public:
    Panel() = default;
    ~Panel() override = default;

    void add(std::shared_ptr<Widget> widget) { addOwned(std::move(widget)); }
    void remove(Widget& widget) { removeOwned(widget); }
};

// An owning panel with nothing beyond it.
class SplitPanel : public AbstractPanel<EmptyPanelData> {
public:
    SplitPanel() = default;
    ~SplitPanel() override = default;
};

}  // namespace gui3
