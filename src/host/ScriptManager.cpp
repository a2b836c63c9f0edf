/*
 * Runs the game's scripts in one Lua state and maps between dotted script names and resource
 * files. init rebuilds everything in order: old errors and state go, the bridges and libraries
 * load, the error handler is set, and the init script runs. That script must return true to count
 * as successful. Afterwards the game reaches the scripts through a single stored event function,
 * whose repeated errors are logged once.
 */
#include "host/ScriptManager.h"

#include <algorithm>

#include "foundation/Error.h"
#include "foundation/StartFailureLog.h"
#include "foundation/StringUtils.h"
#include "lua/State.h"
#include "res/AbstractSource.h"

namespace qor {

namespace {

using StringKey = cfg::PrimitiveType<cfg::detail::StringKey, false>;

const StringKey scriptsPathKey("qor.game.assets.scripts.path");
const StringKey scriptsExtensionKey("qor.game.assets.scripts.extension");
const std::string initScriptName = "qor.game.assets.scripts.init";
// Built from the string above, which must stay defined first: globals in one source file are
// initialized in order.
const StringKey initScriptKey(initScriptName);
const StringKey ffiApiPathKey("qor.game.assets.scripts.ffiApiPath");

// Files from the resource root, recursive, byte-wise sorted.
const auto scriptListFlags =
    static_cast<fs::ListFlags>(fs::Files | fs::Recursive | fs::Sorted | fs::FullPath);

// The text strictly between the first "{" and the last "}", when there is any.
std::optional<std::string> betweenOuterBraces(const std::string& text) {
    // "a{b{c}d}e" gives "b{c}d", while "{}" gives nothing.
    std::size_t open = text.find('{');
    std::size_t close = text.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close <= open + 1) return std::nullopt;
    return text.substr(open + 1, close - open - 1);
}

}  // namespace

ScriptManager::ScriptManager(AbstractGame& game) : game(game) {}

ScriptManager::~ScriptManager() { resetState(); }

// Takes effect at the next init, which is where the bridges are loaded.
void ScriptManager::setBridges(BridgeList list) { bridges = std::move(list); }

void ScriptManager::init() {
    resetError();
    lastEventError.reset();
    resetState();
    initLibraries();
    initErrorHandler();
    loadInitScript();
}

void ScriptManager::initLibraries() {
    for (const std::shared_ptr<lua::AbstractBridge>& bridge : bridges) bridge->load(luaManager);
    luaManager.loadBaseLibraries();
}

// The handler belongs to the current Lua state, so it has to be set again after each reset, once
// the libraries are in.
void ScriptManager::initErrorHandler() {
    lua::setDefaultMessageHandler(luaManager.getState(), luaManager.getGlobal("debug.traceback"));
}

void ScriptManager::loadInitScript() {
    // Cleared first, so that every early return and exception below leaves it false.
    initSucceeded = false;
    try {
        const std::string name = config().getCachedValue(initScriptKey);
        if (name.empty())
            return reportInitFailure("No init script configured: \"" + initScriptName + "\" is empty");
        lua::CallResult result = loadScript(name).call();
        lua::Ref first = result.getValue(0);
        if (!result.ok()) return reportInitFailure(result.getErrorText());
        // A script that runs without a Lua error can still fail by not returning true. Text stored
        // through setError is then the better explanation and replaces the general message.
        if (!first.valid() || !first.as<bool>())
            return reportInitFailure(error.empty() ? "Init script '" + name + "' did not return true"
                                                   : error);
        initSucceeded = true;
        logger.debug("Initialization script executed successfully.");
    } catch (const Error& exception) {
        reportInitFailure(exception.getErrorText());
    } catch (const std::exception& exception) {
        reportInitFailure(exception.what());
    }
}

// The reason is shown whatever the verbosity: the game stands still until it is mended.
void ScriptManager::reportInitFailure(const std::string& reason) {
    logStartFailure(logger, "Error during initialization:\n\n" + reason);
}

void ScriptManager::resetState() {
    // The stored function refers into the Lua state, so it must be released before that state is
    // reset.
    unsetEventFunction();
    luaManager.reset();
}

// Returns the compiled chunk without running it; a missing resource throws. The chunk name uses
// slashes and the extension but leaves out the scripts folder, so "ui.menu" appears in messages as
// "ui/menu" plus the extension.
lua::ProtectedFunction ScriptManager::loadScript(std::string name) {
    if (name.find('/') != std::string::npos) logger.warn("'/' in module name: {}", name);
    name = res::normalizeResourceName(std::move(name));
    logger.debug("Loading script '{}'...", name);
    std::vector<char> data;
    if (!resources().loadResource(scriptNameToFileName(name), data))
        throw Error("Failed to load script '" + name + "'");
    std::string chunkName = name;
    std::replace(chunkName.begin(), chunkName.end(), '.', '/');
    chunkName += config().getCachedValue(scriptsExtensionKey);
    // data() of an empty vector may be null, so an empty script is passed as an empty string.
    return luaManager.loadScript(data.empty() ? "" : data.data(), static_cast<unsigned int>(data.size()),
                                 chunkName);
}

bool ScriptManager::isScriptFile(const std::string& fileName) const {
    return res::isResourceIn(fileName, config().getCachedValue(scriptsPathKey),
                             config().getCachedValue(scriptsExtensionKey));
}

// With folder "scripts" and extension ".lua", "ui.menu" becomes "scripts/ui/menu.lua".
std::string ScriptManager::scriptNameToFileName(std::string name) const {
    std::replace(name.begin(), name.end(), '.', '/');
    return config().getCachedValue(scriptsPathKey) + "/" + res::normalizeResourceName(std::move(name)) +
           config().getCachedValue(scriptsExtensionKey);
}

std::string ScriptManager::fileNameToScriptName(std::string fileName) const {
    fileName = res::normalizeResourceName(std::move(fileName));
    if (isScriptFile(fileName)) {
        // The extra 1 is the slash after the folder. For "scripts/ui/menu.lua" the prefix is 8 and
        // the suffix 4, so 7 of 19 characters remain, "ui/menu", which becomes "ui.menu".
        std::size_t prefix = config().getCachedValue(scriptsPathKey).size() + 1;
        std::size_t suffix = config().getCachedValue(scriptsExtensionKey).size();
        // The folder and the extension may overlap in a short name: nothing lies between them.
        std::size_t length = fileName.size() >= prefix + suffix ? fileName.size() - prefix - suffix : 0;
        fileName = fileName.substr(prefix, length);
    }
    std::replace(fileName.begin(), fileName.end(), '/', '.');
    return fileName;
}

bool ScriptManager::scriptExists(const std::string& name) const {
    return resources().resourceExists(scriptNameToFileName(name));
}

std::vector<std::string> ScriptManager::getAllScripts() const {
    std::vector<std::string> scripts;
    for (std::string& file :
         resources().getResourceList(config().getCachedValue(scriptsPathKey), scriptListFlags))
        if (isScriptFile(file)) scripts.push_back(fileNameToScriptName(std::move(file)));
    return scripts;
}

// Joins the declarations of all API headers in sorted file order. Only the text inside the outer
// braces is kept, so whatever surrounds them, such as include lines, is dropped. Files that cannot
// be loaded or have no such body are skipped.
std::string ScriptManager::getFFIHeader() const {
    static const std::string apiString = "QORC_API";
    std::vector<std::string> files =
        resources().getResourceList(config().getCachedValue(ffiApiPathKey), scriptListFlags);
    std::sort(files.begin(), files.end());
    std::string header;
    for (const std::string& file : files) {
        std::vector<char> data;
        if (!resources().loadResource(file, data)) continue;
        std::optional<std::string> body = betweenOuterBraces(std::string(data.begin(), data.end()));
        if (!body) continue;
        // LuaJIT's FFI parser has no C preprocessor, so a macro left in the text would not be
        // expanded.
        header += StringUtils::replace(*body, apiString, "");
        header += "\n";
    }
    return header;
}

void ScriptManager::setEventFunction(lua::ProtectedFunction function) {
    // A finalizer running while the state closes would leave a reference into a freed state.
    if (lua::isClosing(function.getFunction().state())) {
        logger.warn("Event function set while the script state closes: ignored");
        return;
    }
    eventFunction = std::move(function);
}

void ScriptManager::unsetEventFunction() { eventFunction.reset(); }

void ScriptManager::callEventFunction(Event event, const lua::Ref& argument) {
    // Having no function is an error of the caller and throws, whereas a failure inside the
    // function is only logged.
    if (!eventFunction) throw Error("No event handler function specified!");
    // The call runs on copies of the function and its handler on the Lua stack, so the
    // function may replace or clear the stored one while it runs.
    lua::CallResult result = eventFunction->call(static_cast<int>(event), argument);
    if (result.ok())
        lastEventError.reset();
    else
        logEventError(result.getErrorText());
}

void ScriptManager::logEventError(const std::string& text) {
    // An event that fails the same way on each tick is logged once. A different text, or a
    // successful call in between, makes it log again.
    if (lastEventError == text) return;
    logger.error("Error in event function:\n{}", text);
    lastEventError = text;
}

void ScriptManager::setError(std::string text) {
    if (!text.empty()) logger.error("Uncaught script error:\n{}", text);
    error = std::move(text);
    // Set even for an empty text, which is stored without being logged, so the flag and not the
    // text tells whether an error was reported.
    errorFlag = true;
}

void ScriptManager::resetError() {
    error.clear();
    errorFlag = false;
}

}  // namespace qor
