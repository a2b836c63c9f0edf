#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Logger.h"
#include "host/AbstractGame.h"
#include "lua/AbstractBridge.h"
#include "lua/LuaManager.h"
#include "lua/ProtectedFunction.h"

namespace qor {

// The Lua host of one game: builds its state (fresh state, bridges, standard libraries,
// debug.traceback as message handler, init script), holds the event function called every
// tick and at clean-up, the last uncaught script error, and the rules between dotted script
// names and resource file names.
class ScriptManager {
public:
    // The first argument of the event function.
    enum class Event : int { Tick = 1, CleanUp = 2 };
    using BridgeList = std::vector<std::shared_ptr<lua::AbstractBridge>>;

    explicit ScriptManager(AbstractGame& game);
    // Closes the state while the bridges its finalizers may call still live.
    virtual ~ScriptManager();
    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;

    // Takes effect at the next init.
    void setBridges(BridgeList list);
    const BridgeList& getBridges() const { return bridges; }

    void init();
    void initLibraries();
    void initErrorHandler();
    // Logs every failure of the init script instead of throwing.
    void loadInitScript();
    // Whether the last init script ran and returned a true value; a game cannot start without.
    bool hasInitSucceeded() const { return initSucceeded; }
    // Drops the event function and replaces the state by an empty one.
    void resetState();

    // The script's compiled chunk, not yet run; throws Error when it is missing or does not
    // compile.
    lua::ProtectedFunction loadScript(std::string name);
    bool isScriptFile(const std::string& fileName) const;
    std::string scriptNameToFileName(std::string name) const;
    std::string fileNameToScriptName(std::string fileName) const;
    bool scriptExists(const std::string& name) const;
    // Dotted names of every script, in the resource listing's order.
    std::vector<std::string> getAllScripts() const;
    // The C declarations for the scripts' FFI, read again on every call.
    std::string getFFIHeader() const;

    void setEventFunction(lua::ProtectedFunction function);
    void unsetEventFunction();
    bool hasEventFunction() const { return eventFunction.has_value(); }
    // Calls (a copy of) the event function; Lua errors inside it are logged, not raised.
    // Throws Error when there is no event function.
    void callEventFunction(Event event, const lua::Ref& argument);
    // Whether the last call of the event function ended in a Lua error.
    bool didLastEventFail() const { return lastEventError.has_value(); }

    void setError(std::string text);
    const std::string& getError() const { return error; }
    bool hasError() const { return errorFlag; }
    void resetError();

    cfg::Config& config() const { return game.getConfig(); }
    res::SourceAggregator& resources() const { return game.getResources(); }
    lua::LuaManager& getLuaManager() { return luaManager; }

private:
    void logEventError(const std::string& text);
    void reportInitFailure(const std::string& reason);

    AbstractGame& game;
    lua::LuaManager luaManager;
    bool errorFlag = false;
    bool initSucceeded = false;
    std::string error;
    std::optional<lua::ProtectedFunction> eventFunction;
    // The text of the event function's last failure, while the calls keep failing with it.
    std::optional<std::string> lastEventError;
    BridgeList bridges;
    Logger logger{"ScriptManager"};
};

}  // namespace qor
