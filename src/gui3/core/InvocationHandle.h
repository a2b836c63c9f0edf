#pragma once

#include <functional>

namespace gui3 {

// One call deferred to the end of the frame. It runs at most once; removing it keeps
// it from running.
class InvocationHandle {
public:
    InvocationHandle(std::function<void()> function, int order);

    // Runs the call unless it is done; an empty function raises std::bad_function_call.
    // A call that throws stays not done.
    void invoke();
    void remove() { done = true; }
    bool isActive() const { return !done; }
    int getOrder() const { return order; }

private:
    bool done = false;
    std::function<void()> function;
    int order;
};

}  // namespace gui3
