/*
 * Lets scripts write debug lines, show an error through the game and open a script in the user's
 * editor. Opening first asks a setting for permission, then resolves the script's name to a file,
 * and finally runs the configured command with the path and line filled in. Failures on that way
 * are logged as warnings and not reported to the script.
 */
#include "scripting/bridges/DebugBridge.h"

#include "foundation/StringUtils.h"
#include "foundation/Utilities.h"
#include "platform/CommandPattern.h"

namespace lua {

const cfg::PrimitiveType<cfg::detail::BoolKey, false> openEditorOnError("qor.game.debug.openEditorOnError");
const cfg::PrimitiveType<cfg::detail::StringKey, false> editorCommandLine("qor.game.debug.editorCommandLine");

DebugBridge::DebugBridge(qor::AbstractGame& game, qor::ScriptManager& scripts)
    : game(game), scripts(scripts) {}

void DebugBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&DebugBridge::write>("debug.write", *this);
    loader.bind<&DebugBridge::showError>("debug.showError", *this);
    loader.bind<&DebugBridge::openScriptEditor>("debug.openScriptEditor", *this);
}

void DebugBridge::write(std::string text) { logger.debug("{}", text); }

void DebugBridge::showError(std::string text) { game.showError(std::move(text)); }

void DebugBridge::openScriptEditor(std::string name, int line) {
    cfg::Config& config = game.getConfig();
    if (!config.getCachedValue(openEditorOnError)) return;
    std::string path = game.getResources().resolveHeldResourceToFileName(name);
    if (path.empty()) {
        logger.warn("Attempt to open script editor on non-existent script '{}'", name);
        return;
    }
    // The quoting serves the log line alone; the words of the command are left unchanged.
    auto announce = [&](const std::vector<std::string>& words) {
        std::vector<std::string> quoted;
        for (const std::string& word : words) quoted.push_back(StringUtils::escapeShellString(word));
        logger.debug("Opening script editor for '{}' with command line '{}'", name, joinString(quoted, " "));
    };
    platform::ProcessResult result = platform::runCommandPattern(
        runner, config.getCachedValue(editorCommandLine), {path, std::to_string(line)}, announce);
    // A process that never started has no exit code, so -1 takes its place and both kinds of
    // failure reach the same warning.
    int code = result.started ? result.exitCode : -1;
    if (code != 0) logger.warn("Error code {} returned when opening script editor for '{}'", code, name);
}

}  // namespace lua
