// One frame of the windowed client running a game that draws N textured sprites, against a
// plain render window that clears and draws the same vertices with the same texture. The two
// windows take turns frame by frame, so both see the same load on a shared machine. Needs a
// display. Counters: plain_ms (the plain window's frame), extra_ms (the client's frame less
// the plain one) and ratio (client / plain).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "client/app/QORClient.h"
#include "client/app/SpriteScene.h"
#include "gui3/core/Interface.h"

namespace {

namespace fsys = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string readText(const fsys::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
}

// A home and a game folder in a temporary folder, made current: the example game's
// configuration at the scene's size without a frame limit, the script and the sprite image.
class GameFolder {
public:
    GameFolder() : root(fsys::temp_directory_path() / ("gm-client-frame-" + std::to_string(getpid()))) {
        fsys::remove_all(root);
        fsys::create_directories(root / "home");
        fsys::create_directories(root / "work/scripts");
        fsys::create_directories(root / "work/images");
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
        std::string config = readText(fsys::path(GM_SOURCE_DIR) / "examples/echo/config.json");
        replaceOnce(config, "\"size\": [480, 270]",
                    "\"size\": [" + std::to_string(spritescene::width) + ", " +
                        std::to_string(spritescene::height) + "]");
        replaceOnce(config, "\"framerate\": 60", "\"framerate\": 0");
        std::ofstream(root / "work/config.json") << config;
        std::ofstream(root / "work/scripts/sprites.lua") << spritescene::script();
        spritescene::spriteImage().saveToFile((root / "work" / spritescene::imageName).string());
        fsys::current_path(root / "work");
    }
    ~GameFolder() {
        std::error_code ignored;
        fsys::current_path(fsys::temp_directory_path(), ignored);
        fsys::remove_all(root, ignored);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

private:
    fsys::path root;
};

double finishFrame(Clock::time_point start) {
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ClientFrameAgainstPlainWindow(benchmark::State& state) {
    static GameFolder folder;
    const auto count = static_cast<std::size_t>(state.range(0));
    QORClient client;
    if (client.init({"Glassmeadow", "-cqor.game.assets.scripts.init=sprites",
                     "-c" + spritescene::countKey + "=" + std::to_string(count)}) != 0) {
        state.SkipWithError("the client did not start");
        return;
    }
    gui3::Interface* interface = client.getOpenInterfaces().front();

    sf::RenderWindow plain(sf::VideoMode(spritescene::width, spritescene::height), "plain",
                           sf::Style::Default, sf::ContextSettings(0, 0, 0, 1, 1));
    sf::Texture texture;
    texture.loadFromImage(spritescene::spriteImage());
    const std::vector<sf::Vertex> vertices = spritescene::spriteVertices(count, {0.f, 0.f});
    const auto plainFrame = [&] {
        for (sf::Event event; plain.pollEvent(event);) {
        }
        plain.clear(sf::Color::Black);
        plain.draw(vertices.data(), vertices.size(), sf::Triangles, &texture);
        plain.display();
    };
    for (int i = 0; i < 3; ++i) {
        interface->process();
        plainFrame();
    }

    double clientSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        interface->process();
        const double clientFrame = finishFrame(start);
        start = Clock::now();
        plainFrame();
        const double plainTime = finishFrame(start);
        state.SetIterationTime(clientFrame);
        clientSeconds += clientFrame;
        plainSeconds += plainTime;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plainSeconds * 1e3 / frames;
    state.counters["extra_ms"] = (clientSeconds - plainSeconds) * 1e3 / frames;
    state.counters["ratio"] = clientSeconds / plainSeconds;
    client.exit();
}
BENCHMARK(BM_ClientFrameAgainstPlainWindow)
    ->Arg(1)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
