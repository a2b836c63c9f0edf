#pragma once

#include <functional>
#include <string>
#include <utility>

#include "foundation/Error.h"
#include "lua/Function.h"
#include "lua/LuaManager.h"

namespace lua {

// Publishes a bridge's engine functions at "bridge.<name>" (a dotted name below the global
// table bridge) in the manager's current state. It lives for one AbstractBridge::onLoad.
//
// The forms follow lua::pushFunction: a function pointer or captureless lambda as template
// argument, a member function of an object that outlives the state (as a rule the bridge
// itself), a stateless callable value, or a std::function that the Lua function owns.
class BridgeLoader {
public:
    explicit BridgeLoader(LuaManager& manager) : manager(manager) {}

    template <auto F>
    void bind(std::string name) {
        publish(std::move(name), [](lua_State* L) { pushFunction<F>(L); });
    }

    template <auto F, typename Object>
    void bind(std::string name, Object& object) {
        publish(std::move(name), [&object](lua_State* L) { pushFunction<F>(L, object); });
    }

    template <typename R, typename... Args>
    void bind(std::string name, std::function<R(Args...)> function) {
        publish(std::move(name), [&function](lua_State* L) { pushFunction(L, std::move(function)); });
    }

    template <typename F>
    void bind(std::string name, F&& callable) {
        publish(std::move(name), [&callable](lua_State* L) { pushFunction(L, std::forward<F>(callable)); });
    }

private:
    template <typename Push>
    void publish(std::string name, Push push) {
        if (name.empty()) throw Error("Function name cannot be empty!");
        std::vector<std::string> parts = manager.splitGlobalPath("bridge." + name);
        lua_State* L = manager.getState();
        push(L);
        manager.setGlobalImpl(parts, Ref::pop(L));
    }

    LuaManager& manager;
};

}  // namespace lua
