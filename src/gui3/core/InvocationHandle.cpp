/*
 * Runs a stored function and marks it done only after it returns, so an exception leaves the call
 * pending.
 */
#include "gui3/core/InvocationHandle.h"

#include <utility>

namespace gui3 {

InvocationHandle::InvocationHandle(std::function<void()> function, int order)
    : function(std::move(function)), order(order) {}

void InvocationHandle::invoke() {
    if (done) return;
    if (!function) throw std::bad_function_call();
    function();
    done = true;
}

}  // namespace gui3
