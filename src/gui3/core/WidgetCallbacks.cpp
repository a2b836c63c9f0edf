// The widget's callback lists and its deferred calls.
#include <algorithm>
#include <utility>
#include <variant>

#include "gui3/core/Application.h"
#include "gui3/core/InvocationHandle.h"
#include "gui3/core/Widget.h"

namespace gui3 {

namespace {

// Ticks have no event type, yet the list takes a mask. Adding and firing must use the same value,
// or tick callbacks would not match.
constexpr int tickMask = 1;

}  // namespace

// The mask uses the same numbers as the event types: Window passes MouseEvent::Enter here, and
// fireMouseEvent() passes that same value when such an event arrives. The other typed lists work
// alike.
CallbackManager<MouseEvent>::Handle Widget::addMouseCallback(std::function<void(MouseEvent)> callback,
                                                             int mask, int order) {
    return mouseCallbacks.addCallback(std::move(callback), mask, order);
}

CallbackManager<TouchEvent>::Handle Widget::addTouchCallback(std::function<void(TouchEvent)> callback,
                                                             int mask, int order) {
    return touchCallbacks.addCallback(std::move(callback), mask, order);
}

CallbackManager<KeyEvent>::Handle Widget::addKeyboardCallback(std::function<void(KeyEvent)> callback,
                                                              int mask, int order) {
    return keyboardCallbacks.addCallback(std::move(callback), mask, order);
}

CallbackManager<StateEvent>::Handle Widget::addStateCallback(std::function<void(StateEvent)> callback,
                                                             int mask, int order) {
    return stateCallbacks.addCallback(std::move(callback), mask, order);
}

CallbackManager<>::Handle Widget::addTickCallback(std::function<void()> callback, int order) {
    return tickCallbacks.addCallback(std::move(callback), tickMask, order);
}

void Widget::fireMouseEvent(MouseEvent event) {
    mouseCallbacks.fireCallback(static_cast<int>(event.type), event);
}

void Widget::fireTouchEvent(TouchEvent event) {
    touchCallbacks.fireCallback(static_cast<int>(event.type), event);
}

void Widget::fireKeyboardEvent(KeyEvent event) {
    keyboardCallbacks.fireCallback(static_cast<int>(event.type), event);
}

void Widget::fireStateEvent(StateEvent event) {
    stateCallbacks.fireCallback(static_cast<int>(event.type), event);
}

void Widget::fireTick() { tickCallbacks.fireCallback(tickMask); }

// Records the call in the widget as well as passing it on, so that it can later be cancelled or
// run early. Finished records are pruned first, which keeps the list from growing with each call.
void Widget::invokeLater(std::function<void()> function, int order) {
    clearCompletedInvokeLaterFunctions();
    Invocation record;
    // Copied, not moved, because the application branch below still needs the original.
    record.function = function;
    record.order = order;
    if (Application* application = getParentApplication()) {
        record.handle = application->invokeLater(std::move(function), order);
    } else {
        record.held = true;
    }
    invocations.push_back(std::move(record));
}

// Hands waiting calls over once an application is there; without one they simply stay held.
void Widget::submitQueuedInvocations() {
    Application* application = getParentApplication();
    if (application == nullptr) return;
    // Indexing afresh at each step stays valid even if a record is appended and the vector
    // reallocates during the loop.
    for (std::size_t i = 0; i < invocations.size(); ++i) {
        if (!invocations[i].held) continue;
        // Cleared so that a second submission does not hand the same call over twice.
        invocations[i].held = false;
        invocations[i].handle = application->invokeLater(invocations[i].function, invocations[i].order);
    }
}

// Cancels calls already passed to the application. The records themselves stay in the list, and
// pruning is left to clearCompletedInvokeLaterFunctions().
void Widget::disableAllInvokeLaterFunctions() {
    for (const Invocation& record : invocations) {
        if (const auto handle = record.handle.lock()) handle->remove();
    }
}

void Widget::clearCompletedInvokeLaterFunctions() {
    std::erase_if(invocations, [](const Invocation& record) {
        // Must come before the handle check: a held record has an empty handle and would otherwise
        // be dropped as completed before it was ever submitted.
        if (record.held) return false;
        const auto handle = record.handle.lock();
        return !handle || !handle->isActive();
    });
}

void Widget::runAllInvokeLaterFunctions() {
    // The calls may queue or prune records of this widget, so the work is collected
    // first: each held record gives up its function (it is no longer held and will
    // never be handed over), each pending one its handle, which runs at most once.
    using Due = std::variant<std::function<void()>, std::shared_ptr<InvocationHandle>>;
    // Filled in list order, which is the order of queueing; the order values are not consulted
    // here.
    std::vector<Due> due;
    for (Invocation& record : invocations) {
        if (record.held) {
            record.held = false;
            // With held cleared, the function gone and the handle empty, the record now looks
            // completed and the next pruning drops it.
            due.emplace_back(std::exchange(record.function, nullptr));
        } else if (auto handle = record.handle.lock()) {
            // The locked handle is a strong reference, so the entry survives until its turn comes.
            due.emplace_back(std::move(handle));
        }
    }
    // Taken before the first call because members may not be touched once the widget is gone. Both
    // alive and due are locals and outlast it.
    const std::weak_ptr<void> alive = getLivenessToken();
    for (Due& call : due) {
        if (alive.expired()) return;  // a call destroyed the widget: its held calls never run
        if (auto* function = std::get_if<std::function<void()>>(&call)) {
            (*function)();
        } else {
            std::get<std::shared_ptr<InvocationHandle>>(call)->invoke();
        }
    }
}

}  // namespace gui3
