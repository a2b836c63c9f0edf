// Every Lua block of the README and of docs/scripting.md runs as written: each becomes the code of
// a game run by the built program, the dedicated server for most, the windowed client for the
// blocks marked "```lua window". A block fails when it raises an error, logs one, or the program
// does not end cleanly. Blocks marked "```json <file>" (and the like) are files a game holds: they
// are written into every game folder under that name, so the Lua blocks can load them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "docs/DocumentGame.h"

namespace {

using reftest::DocumentGame;
using reftest::FencedBlock;

// Runs scripts/snippet.lua as a game's init script would run, hands the events to the event
// function it sets, and ends the game on the third tick. Failures are logged at error level.
const char* const snippetRunner = R"(
local setEventFunction = bridge.script.setEventFunction
local snippetEvent
bridge.script.setEventFunction = function(f) snippetEvent = f end
local function fail(message) bridge.core.log(4, "Snippet", "failed: " .. tostring(message)) end
local ok, message = xpcall(function()
    local chunk = bridge.script.load("snippet")
    if type(chunk) ~= "function" then error(chunk, 0) end
    return chunk()
end, debug.traceback)
if not ok then fail(message) end
local ticks = 0
setEventFunction(function(kind, argument)
    if snippetEvent then
        local eventOk, eventMessage = xpcall(snippetEvent, debug.traceback, kind, argument)
        if not eventOk then fail(eventMessage) end
    end
    if kind == 1 then
        ticks = ticks + 1
        if ticks == 3 then
            bridge.core.log(2, "Snippet", "ran")
            bridge.core.exit()
        end
    end
end)
return true
)";

// A second of silence as 16-bit mono PCM WAV.
std::string silentWav() {
    constexpr std::uint32_t rate = 8000, samples = rate;
    std::string wav;
    auto put = [&wav](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    wav += "RIFF";
    put(36 + samples * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    wav += "data";
    put(samples * 2, 4);
    wav.append(samples * 2, '\0');
    return wav;
}

struct Snippet {
    std::string document;
    FencedBlock block;
};

std::vector<Snippet> documentSnippets() {
    std::vector<Snippet> snippets;
    for (const char* document : {"README.md", "docs/scripting.md"})
        for (FencedBlock& block : reftest::fencedBlocks(reftest::readFile(reftest::sourceRoot / document)))
            snippets.push_back({document, std::move(block)});
    return snippets;
}

// The files the documents' blocks name, the fonts and sounds their Lua blocks load, and the runner.
void prepare(const DocumentGame& game, const std::vector<Snippet>& snippets) {
    for (const Snippet& snippet : snippets)
        if (snippet.block.language() != "lua" && !snippet.block.attribute().empty())
            game.writeFile(snippet.block.attribute(), snippet.block.text);
    game.writeBlockFont("fonts/blocks.png");
    game.writeFile("sounds/hit.wav", silentWav());
    game.writeScript("docrun", snippetRunner);
}

// Runs the Lua blocks of one kind (windowed or not); answers how many ran.
int runLuaBlocks(bool window) {
    const std::vector<Snippet> snippets = documentSnippets();
    int ran = 0;
    for (const Snippet& snippet : snippets) {
        if (snippet.block.language() != "lua" || (snippet.block.attribute() == "window") != window) continue;
        const std::string where = snippet.document + ":" + std::to_string(snippet.block.line);
        DocumentGame game;
        prepare(game, snippets);
        game.writeScript("snippet", snippet.block.text);
        const DocumentGame::Result result =
            game.run(window ? DocumentGame::Window : DocumentGame::Server, "docrun");
        EXPECT_EQ(result.exitCode, 0) << where << "\n" << result.output;
        EXPECT_EQ(reftest::countOf(result.output, "[Snippet] [info] ran"), 1u) << where << "\n"
                                                                               << result.output;
        EXPECT_TRUE(reftest::errorLines(result.output).empty()) << where << "\n" << result.output;
        ++ran;
    }
    return ran;
}

TEST(DocumentSnippets, EveryLuaBlockRunsAsWritten) {
    // The README's level library block and the reference's blocks.
    EXPECT_GE(runLuaBlocks(false), 5);
}

TEST(DocumentSnippets, EveryWindowLuaBlockRunsAsWrittenInTheClient) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    EXPECT_GE(runLuaBlocks(true), 3);
}

// The runner itself fails a block that raises, or that logs an error, so that a passing block
// means something.
TEST(DocumentSnippets, RunnerSeesABlockFail) {
    for (const char* code : {"error('broken')", "bridge.core.log(4, 'Game', 'bad')", "local x = ("}) {
        DocumentGame game;
        prepare(game, {});
        game.writeScript("snippet", code);
        const DocumentGame::Result result = game.run(DocumentGame::Server, "docrun");
        EXPECT_FALSE(reftest::errorLines(result.output).empty()) << code << "\n" << result.output;
    }
}

TEST(DocumentSnippets, FencedBlocksAreReadWithTheirInfoStrings) {
    const std::vector<FencedBlock> blocks = reftest::fencedBlocks(
        "text\n```lua\na()\n```\n```lua window\nb()\nc()\n```\n```json ecs/x.json\n{}\n```\n");
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].language(), "lua");
    EXPECT_EQ(blocks[0].attribute(), "");
    EXPECT_EQ(blocks[0].text, "a()\n");
    EXPECT_EQ(blocks[0].line, 2);
    EXPECT_EQ(blocks[1].attribute(), "window");
    EXPECT_EQ(blocks[1].text, "b()\nc()\n");
    EXPECT_EQ(blocks[2].language(), "json");
    EXPECT_EQ(blocks[2].attribute(), "ecs/x.json");
}

}  // namespace
