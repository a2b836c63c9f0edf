#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lua/ProtectedFunction.h"
#include "lua/Ref.h"
#include "lua/State.h"

namespace lua {

// Owns the Lua state in which a game's scripts run: replaces it by a fresh one, compiles
// chunks, opens the standard libraries and reads and writes values at dotted global paths
// ("bridge.core.log"; empty pieces between dots are dropped, every piece is a string key).
class LuaManager {
public:
    LuaManager();
    ~LuaManager();
    LuaManager(const LuaManager&) = delete;
    LuaManager& operator=(const LuaManager&) = delete;

    // Opens a fresh state with no library, then closes the old one (running its finalizers).
    // Every reference into the old state must be released first.
    void reset();

    lua_State* getState() const { return state->get(); }

    // Compiles source text or precompiled bytecode as one chunk named "@" + name; throws
    // Error with Lua's message when it does not compile. The chunk carries the default
    // message handler.
    ProtectedFunction loadScript(const char* data, unsigned int size, const std::string& name) const;

    void loadBaseLibraries();

    // The non-empty pieces between the dots; throws Error when there are none.
    std::vector<std::string> splitGlobalPath(const std::string& path) const;
    // Assigns the value at the path, creating missing tables; throws Error when a value on
    // the way is not a table (nothing is changed then).
    void setGlobalImpl(const std::vector<std::string>& parts, const Ref& value);

    template <typename T>
    void setGlobal(const std::string& path, T value) {
        std::vector<std::string> parts = splitGlobalPath(path);
        setGlobalImpl(parts, makeRef(getState(), value));
    }

    // The value at the path (nil when the last piece is missing); throws Error when a table
    // on the way is missing or not a table.
    Ref getGlobal(const std::string& path) const;

private:
    Ref globals() const;

    std::unique_ptr<State> state;
};

}  // namespace lua
