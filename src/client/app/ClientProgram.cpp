#include "client/app/ClientProgram.h"

#include "client/app/QORClient.h"
#include "foundation/Logger.h"
#include "platform/ExitSignal.h"
#include "platform/desktop/XDisplay.h"

namespace qor {

int runClient(const std::vector<std::string>& arguments) {
    // Without a display the window layer would end the process on its first window. The
    // connection stays open while the client runs: an X server started without -noreset
    // resets whenever its last client leaves, and a reset between this check and the window
    // layer's own connection would make that connection fail.
    const platform::DisplayConnection display = platform::openDisplay();
    if (!display) {
        Logger("Main").critical(
            "Cannot open a display for the windowed client; start the dedicated server with -s");
        return 1;
    }
    platform::installExitSignalHandlers();
    QORClient client;
    return client.run(arguments);
}

}  // namespace qor
