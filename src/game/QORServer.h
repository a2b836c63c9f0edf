#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/CallbackManager.h"
#include "foundation/Timer.h"
#include "game/ServerGame.h"
#include "shell/QORApplication.h"

// The dedicated server program: the application core, its assets and one headless game, run
// frame by frame until the game asks to exit (or SIGINT/SIGTERM arrive).
class QORServer {
public:
    QORServer();
    virtual ~QORServer();
    QORServer(const QORServer&) = delete;
    QORServer& operator=(const QORServer&) = delete;

    // The arguments without the server switch. Returns 0 once the game asked to exit, 1 (with
    // one error line) when it cannot start: no usable "config.json", no init script, or an init
    // script that fails or does not return true; 1 too when the game's last tick ended in an error
    // of the event function.
    int run(const std::vector<std::string>& arguments);
    // Applies the frame time and the asset reload coalescence.
    void updateConfig();

    // Frames run by the loop so far.
    int64_t getFrameCount() const { return frameCount; }

private:
    void runFrame();

    std::unique_ptr<QORApplication> application;
    std::unique_ptr<qor::ServerGame> game;
    CallbackManager<>::Handle configCallbackHandle;
    FramerateTimer frameTimer;
    int64_t frameCount = 0;
};
