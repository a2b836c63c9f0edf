#pragma once

#include <string>

#include "cfg/DataTypes.h"
#include "foundation/Logger.h"
#include "host/AbstractGame.h"
#include "host/ScriptManager.h"
#include "lua/AbstractBridge.h"
#include "platform/ProcessRunner.h"

namespace lua {

// Whether bridge.debug.openScriptEditor may start the editor.
extern const cfg::PrimitiveType<cfg::detail::BoolKey, false> openEditorOnError;
// The editor's command pattern: "{}" (or "{0}") is the file's path, the second "{}" (or
// "{1}") the line. It runs without a shell; each placeholder stays inside its word.
extern const cfg::PrimitiveType<cfg::detail::StringKey, false> editorCommandLine;

// bridge.debug: a debug log line, the game's error display, and opening a script file in
// the user's editor at a line.
class DebugBridge : public AbstractBridge {
public:
    DebugBridge(qor::AbstractGame& game, qor::ScriptManager& scripts);

    void onLoad(BridgeLoader& loader) override;

private:
    void write(std::string text);
    void showError(std::string text);
    void openScriptEditor(std::string name, int line);

    qor::AbstractGame& game;
    qor::ScriptManager& scripts;
    Logger logger{"DebugBridge"};
    platform::SpawnProcessRunner runner;
};

}  // namespace lua
