// A library static reached by one load once it exists.
#pragma once

#include <atomic>

namespace ossar {

// `Make` holds the value as its function-local static, so the value is made on first use and
// destroyed with the other statics exactly as before; later calls read the remembered address
// instead of going through the static's guard in a call.
template <class T, T& (*Make)()>
class FirstUse {
public:
    [[gnu::always_inline]] static T& Get() {
        if (T* made = made_.load(std::memory_order_acquire)) [[likely]]
            return *made;
        return makeFirst();
    }

private:
    [[gnu::noinline, gnu::cold]] static T& makeFirst() {
        T& value = Make();
        made_.store(&value, std::memory_order_release);
        return value;
    }

    static inline constinit std::atomic<T*> made_{nullptr};
};

}  // namespace ossar
