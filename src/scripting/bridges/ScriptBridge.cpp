/*
 * Forwards script loading, lookup, the event function and the FFI header from Lua to the script
 * manager, keeping no state of its own. Failures while loading are turned into return values, so
 * the calling script decides how to handle them.
 */
#include "scripting/bridges/ScriptBridge.h"

#include "foundation/Error.h"
#include "lua/TableConversion.h"

namespace lua {

ScriptBridge::ScriptBridge(qor::ScriptManager& scripts) : scripts(scripts) {}

void ScriptBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&ScriptBridge::load>("script.load", *this);
    loader.bind<&ScriptBridge::scriptExists>("script.scriptExists", *this);
    loader.bind<&ScriptBridge::listScripts>("script.listScripts", *this);
    loader.bind<&ScriptBridge::setEventFunction>("script.setEventFunction", *this);
    loader.bind<&ScriptBridge::getFFIHeader>("script.getFFIHeader", *this);
}

Ref ScriptBridge::load(ThisState state, std::string name) {
    try {
        return scripts.loadScript(std::move(name)).getFunction();
    } catch (const Error& error) {
        // The script tells the outcomes apart by type: a function means success, a string is the
        // error text.
        return makeRef(state.L, error.getErrorText());
    } catch (const std::exception& exception) {
        const char* text = exception.what();
        // Building a std::string from a null pointer is undefined, so a null text becomes an empty
        // Ref.
        return text ? makeRef(state.L, std::string(text)) : Ref();
    }
}

bool ScriptBridge::scriptExists(std::string name) { return scripts.scriptExists(name); }

Table ScriptBridge::listScripts(ThisState state) { return listToTable(scripts.getAllScripts(), state.L); }

void ScriptBridge::setEventFunction(Ref function) {
    // The type is read before the move, since function may be empty afterwards.
    if (function.type() == LUA_TFUNCTION)
        scripts.setEventFunction(ProtectedFunction(std::move(function)));
    else
        scripts.unsetEventFunction();
}

std::string ScriptBridge::getFFIHeader() { return scripts.getFFIHeader(); }

}  // namespace lua
