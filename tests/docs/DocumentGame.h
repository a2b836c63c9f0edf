#pragma once

// A game folder for running what the documents show: the built program started on a fresh
// folder with the example's configuration, the C interface headers, the level library's header
// and game data, and the scripts a test writes. The run's console output is kept for the test.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Context.hpp>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "docs/SourceTree.h"
#include "support/ChildProcess.h"
#include "support/GlDrivers.h"
#include "support/TempFolder.h"

namespace reftest {

// A fenced block of a Markdown document: its info string ("lua", "lua window", "json ecs/a.json")
// and its text.
struct FencedBlock {
    std::string info;
    std::string text;
    int line = 0;  // of the opening fence

    std::string language() const { return info.substr(0, info.find(' ')); }
    // The info string's second word, empty when it has none.
    std::string attribute() const {
        const std::size_t space = info.find(' ');
        return space == std::string::npos ? std::string() : info.substr(space + 1);
    }
};

inline std::vector<FencedBlock> fencedBlocks(const std::string& markdown) {
    std::vector<FencedBlock> blocks;
    std::istringstream lines(markdown);
    std::optional<FencedBlock> open;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.rfind("```", 0) == 0) {
            if (open) {
                blocks.push_back(std::move(*open));
                open.reset();
            } else {
                open = FencedBlock{line.substr(3), "", number};
            }
        } else if (open) {
            open->text += line + "\n";
        }
    }
    return blocks;
}

// Lines the program logged at error level or above, but the window layer's note that the
// virtual display cannot switch vertical sync.
inline std::vector<std::string> errorLines(const std::string& output) {
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Setting vertical sync not supported") != std::string::npos) continue;
        if (line.find("[error]") != std::string::npos || line.find("[critical]") != std::string::npos)
            found.push_back(line);
    }
    return found;
}

inline std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The OpenGL driver modules a context loads here, as an LD_PRELOAD list: preloaded, the driver
// stays until the program ends and the leak check names what it keeps.
inline std::string glDriverPreloadList() {
    static const std::string list = [] {
        sf::Context context;
        std::string modules;
        for (const std::string& driver : testsupport::LoadedGlDrivers())
            modules += (modules.empty() ? "" : ":") + driver;
        return modules;
    }();
    return list;
}

class DocumentGame {
public:
    enum Mode { Server, Window };

    struct Result {
        int exitCode = -1;  // -1: still running at the time limit (then killed)
        std::string output;
    };

    DocumentGame() {
        fsys::create_directories(home);
        fsys::create_directories(game);
        fsys::copy_file(sourceRoot / "examples/echo/config.json", game / "config.json");
        for (const char* header : {"GraphicsBinding.h", "ArrayBinding.h", "ECSBinding.h", "VisionBinding.h",
                                   "NoiseBinding.h", "SystemBinding.h", "SerializationBinding.h"})
            writeFile(std::string("api/") + header, readFile(sourceHeader(header)));
        writeFile("levellib/OssarLevel.h", readFile(sourceHeader("OssarLevel.h")));
        writeFile("data/gamedata.xml", readFile(sourceRoot / "examples/dungeon/data/gamedata.xml"));
    }

    void writeFile(const std::string& name, const std::string& content) const {
        const fsys::path path = game / name;
        fsys::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // A bitmap font sheet as documented: 16 x 8 cells of 7 x 9 pixels between one-pixel grey
    // lines, each glyph a white block as wide as its cell, so that text is easy to find in a picture.
    bool writeBlockFont(const std::string& name) const {
        constexpr unsigned cellWidth = 7, cellHeight = 9, columns = 16, rows = 8;
        sf::Image sheet;
        sheet.create(columns * (cellWidth + 1), rows * (cellHeight + 1), sf::Color::White);
        for (unsigned y = 0; y < sheet.getSize().y; ++y)
            for (unsigned x = 0; x < sheet.getSize().x; ++x)
                if (x % (cellWidth + 1) == cellWidth || y % (cellHeight + 1) == cellHeight)
                    sheet.setPixel(x, y, sf::Color(128, 128, 128));
        fsys::create_directories((game / name).parent_path());
        return sheet.saveToFile((game / name).string());
    }
    // "a.b" is scripts/a/b.lua.
    void writeScript(std::string name, const std::string& code) const {
        for (char& c : name)
            if (c == '.') c = '/';
        writeFile("scripts/" + name + ".lua", code);
    }

    // Starts the program with that init script; arguments go after the mode switch.
    void start(Mode mode, const std::string& initScript, std::vector<std::string> arguments = {}) {
        std::vector<std::string> command{GLASSMEADOW_BIN};
        if (mode == Server) command.push_back("-s");
        command.push_back("-cqor.game.assets.scripts.init=" + initScript);
        command.insert(command.end(), arguments.begin(), arguments.end());
        testsupport::ChildSettings settings{
            std::move(command), game.string(), output.string(), home.string(), {}};
        settings.environment.emplace_back("ALSOFT_DRIVERS", "null");
        settings.environment.emplace_back("LD_LIBRARY_PATH",
                                          fsys::path(OSSARLEVEL_LIB).parent_path().string());
        settings.environment.insert(settings.environment.end(), environment.begin(), environment.end());
        if (mode == Window) {
            settings.environment.emplace_back("LSAN_OPTIONS",
                                              "suppressions=" + std::string(GM_LEAK_SUPPRESSIONS));
            const std::string preload = glDriverPreloadList();
            if (!preload.empty()) {
                const char* asan = std::getenv("ASAN_OPTIONS");
                settings.environment.emplace_back("LD_PRELOAD", preload);
                settings.environment.emplace_back(
                    "ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0");
            }
        }
        pid = testsupport::spawnChild(std::move(settings));
    }

    // Waits for the program to end; kills it at the limit.
    Result finish(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        Result result;
        result.exitCode = testsupport::waitForChild(pid, limit);
        pid = -1;
        result.output = readFile(output);
        return result;
    }

    Result run(Mode mode, const std::string& initScript, std::vector<std::string> arguments = {}) {
        start(mode, initScript, std::move(arguments));
        return finish();
    }

    // The console output so far.
    std::string outputSoFar() const { return readFile(output); }

    ~DocumentGame() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    DocumentGame(const DocumentGame&) = delete;
    DocumentGame& operator=(const DocumentGame&) = delete;

    testsupport::TempFolder folder;
    fsys::path game = fsys::path(folder.path) / "game";
    // HOME and the XDG folders: the per-user data folder is home/Pulsevane.
    fsys::path home = fsys::path(folder.path) / "home";
    // Set (or removed, without a value) in the program's environment after HOME and the XDG folders.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;

private:
    static fsys::path sourceHeader(const std::string& name) {
        for (const fsys::path& file : filesBelow(sourceRoot / "src", {name}))
            if (file.filename() == name) return file;
        return {};
    }

    fsys::path output = fsys::path(folder.path) / "output.txt";
    pid_t pid = -1;
};

}  // namespace reftest
