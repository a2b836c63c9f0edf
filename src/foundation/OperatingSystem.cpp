#include "foundation/OperatingSystem.h"

namespace os {

bool openWithSystemHandler(const std::string& target) {
    platform::SpawnProcessRunner runner;
    return openWithSystemHandler(target, runner);
}

bool openWithSystemHandler(const std::string& target, platform::ProcessRunner& runner) {
    // The opener takes one argument; a target that looks like an option is made a relative path.
    const std::string argument = !target.empty() && target[0] == '-' ? "./" + target : target;
    if (argument.empty() || argument.find('\0') != std::string::npos) return false;
    platform::ProcessResult result = runner.run({"xdg-open", argument}, false);
    return result.started && result.exitCode == 0;
}

}  // namespace os
