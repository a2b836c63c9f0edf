// What docs/scripting.md states about the engine, run on the built program: the errors a script
// sees from the C interface, the clean-up event, the trace level, text drawn into a vertex
// buffer, what the init script must return, an asynchronous source of a file that is no sound,
// iterating entities, the storage folder's own paths, and what the schema steps leave out.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "docs/DocumentGame.h"

namespace {

using reftest::DocumentGame;
using reftest::fsys::path;

// An init script: the body, then an event function that ends the game on the first tick.
std::string probe(const std::string& body) {
    // The body runs while the init script loads, before the first tick, so what it reports is in
    // the log before the game exits. It can use the locals ffi, C and report. The header has to be
    // declared before the first C.qorC_ call, since LuaJIT resolves only names it has seen in a
    // cdef. A body that raises never reaches the event function, and the start fails.
    return "local ffi = require('ffi')\n"
           "ffi.cdef(bridge.script.getFFIHeader())\n"
           "local C = ffi.C\n"
           "local function report(text) bridge.core.log(2, 'Probe', tostring(text)) end\n" +
           body +
           "\nbridge.script.setEventFunction(function(kind) if kind == 1 then bridge.core.exit() end end)\n"
           "return true\n";
}

// The texts of the lines logged as 'Probe', in order.
std::vector<std::string> reports(const std::string& output) {
    std::vector<std::string> found;
    // Level 2 prints as "[info]", so this matches what report() writes in probe() and the scripts'
    // direct calls at that level. A line tagged Probe at another level is left out.
    const std::string marker = "[Probe] [info] ";
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // the log ends lines with "\r\n"
        // The marker is looked for anywhere in the line because the log puts its own text before
        // it. Only the rest of that one line is kept, so a report must not contain a line break.
        const std::size_t at = line.find(marker);
        if (at != std::string::npos) found.push_back(line.substr(at + marker.size()));
    }
    return found;
}

// Only the presence of the variable counts, so an empty DISPLAY also passes as a display.
bool hasDisplay() { return std::getenv("DISPLAY") != nullptr; }

// Each call gets an argument the engine refuses and runs under its own pcall, so one failure does
// not keep the next from being tried. The script sees no more than LuaJIT's generic text for a
// foreign exception.
TEST(DocumentedBehaviour, FailingCInterfaceCallGivesOnlyCppException) {
    DocumentGame game;
    game.writeScript("probe", probe(R"(
local handle = bridge.ecs.getID()
for _, call in ipairs({
    function() return C.qorC_array_new(12345, 16) end,
    function() return C.qorC_serial_newBuffer(0) end,
    function() return C.qorC_ecs_spawnEntity(handle, 12345) end,
}) do
    local ok, message = pcall(call)
    report(tostring(ok) .. "|" .. tostring(message))
end
)"));
    const DocumentGame::Result result = game.run(DocumentGame::Server, "probe");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // Three equal entries, one for each call: a call that succeeded would report "true|..." and
    // break the comparison.
    EXPECT_EQ(reports(result.output), std::vector<std::string>(3, "false|C++ exception")) << result.output;
    // The engine's own text reaches neither the script nor the log.
    EXPECT_EQ(result.output.find("Attempt to access invalid"), std::string::npos) << result.output;
}

TEST(DocumentedBehaviour, CleanUpEventArrivesTwiceOnlyWhenTheWindowedClientExits) {
    struct Case {
        DocumentGame::Mode mode;
        std::size_t cleanUps;
    };
    // The server case comes first on purpose: GTEST_SKIP leaves the whole test, so without a
    // display the server's count has still been checked.
    for (const Case& c : {Case{DocumentGame::Server, 1}, Case{DocumentGame::Window, 2}}) {
        if (c.mode == DocumentGame::Window && !hasDisplay()) GTEST_SKIP() << "needs a display";
        DocumentGame game;
        // This script does not use probe(), whose event function handles only the tick and would
        // let the clean-up event, kind 2, pass unseen.
        game.writeScript("probe", R"(
bridge.script.setEventFunction(function(kind)
    if kind == 2 then bridge.core.log(2, "Probe", "clean-up") end
    if kind == 1 then bridge.core.exit() end
end)
return true
)");
        const DocumentGame::Result result = game.run(c.mode, "probe");
        EXPECT_EQ(result.exitCode, 0) << result.output;
        // The whole list is compared, so one clean-up too many fails just as one too few does.
        EXPECT_EQ(reports(result.output), std::vector<std::string>(c.cleanUps, "clean-up")) << result.output;
    }
}

// Every level is logged in one run. Finding the lines of levels 1 to 5 shows that logging worked,
// so the missing line of level 0 cannot be put down to a script that did not run.
TEST(DocumentedBehaviour, TraceLevelNeverPrints) {
    DocumentGame game;
    game.writeScript("probe", probe(R"(
for level = 0, 5 do bridge.core.log(level, "Levels", "line at level " .. level) end
)"));
    const DocumentGame::Result result =
        game.run(DocumentGame::Server, "probe", {"-cqor.game.debug.logging.console.verbosity=6"});
    EXPECT_EQ(result.output.find("line at level 0"), std::string::npos) << result.output;
    // Each text starts inside the level's tag, which ties the number given to bridge.core.log to
    // the name printed: level 3 has to appear directly behind "warning]".
    for (const char* level : {"debug] line at level 1", "info] line at level 2", "warning] line at level 3",
                              "error] line at level 4", "critical] line at level 5"})
        EXPECT_NE(result.output.find(level), std::string::npos) << level << "\n" << result.output;
}

// White pixels in the part of the picture between the fractions of its width.
int whitePixels(const sf::Image& picture, double from, double to) {
    // Both bounds are cut to whole pixels and the upper one is excluded: in a picture 480 wide,
    // 0.0 to 0.3 covers x 0 to 143, and 0.6 to 1.0 covers x 288 to 479. Only pure opaque white
    // counts, so blended edge pixels are passed over.
    int count = 0;
    const sf::Vector2u size = picture.getSize();
    for (unsigned y = 0; y < size.y; ++y)
        for (auto x = static_cast<unsigned>(from * size.x); x < static_cast<unsigned>(to * size.x); ++x)
            if (picture.getPixel(x, y) == sf::Color::White) ++count;
    return count;
}

// Text is drawn into one vertex buffer and the screenshots are asked for on a second one queued
// after it, so the pictures show what the first buffer holds. The block font makes each glyph a
// solid white area, which lets the test count pixels instead of recognising letters.
TEST(DocumentedBehaviour, DrawTextAttachesDrawCallsToTheVertexBuffer) {
    if (!hasDisplay()) GTEST_SKIP() << "needs a display";
    DocumentGame game;
    ASSERT_TRUE(game.writeBlockFont("fonts/blocks.png"));
    // The text is drawn once, outside the event function, so it has to stay on the buffer for
    // later frames. The second picture is requested on tick 3, after the clearing, and the exit
    // waits until tick 6 to leave time for it to be taken and saved. A script in such a raw
    // literal must not hold a closing parenthesis directly followed by a double quote, which would
    // end the literal.
    game.writeScript("probe", R"(
local ffi = require("ffi")
ffi.cdef(bridge.script.getFFIHeader())
local C = ffi.C
local gfx = bridge.gfx.getID()
local text = C.qorC_gfx_newVertexBuffer(gfx)
local shot = C.qorC_gfx_newVertexBuffer(gfx)
C.qorC_gfx_drawVertexBuffer(gfx, text)
C.qorC_gfx_drawVertexBuffer(gfx, shot)
local function draw(x, buffer, noDraw)
    return bridge.gfx.drawText({text = "AAAA", font = "fonts/blocks.png", x = x, y = 100, size = 27,
                                fillColor = 0xFFFFFFFF, vertexBuffer = buffer, noDraw = noDraw})
end
draw(20, text)
draw(300, text)
bridge.core.log(2, "Probe", "vertices " .. C.qorC_gfx_getVertexBufferSize(gfx, text))
bridge.core.log(2, "Probe", "measured " .. draw(20, -1, true).width)
bridge.core.log(2, "Probe", "unqueued " .. draw(20, -1).width)
bridge.gfx.takeScreenshot(shot, "with-text.png")
local ticks = 0
bridge.script.setEventFunction(function(kind)
    if kind ~= 1 then return end
    ticks = ticks + 1
    if ticks == 3 then
        C.qorC_gfx_clearVertexBuffer(gfx, shot)
        C.qorC_gfx_clearVertexBuffer(gfx, text)
        bridge.gfx.takeScreenshot(shot, "cleared.png")
    elseif ticks == 6 then
        bridge.core.exit()
    end
end)
return true
)");
    const DocumentGame::Result result = game.run(DocumentGame::Window, "probe");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::vector<std::string> lines = reports(result.output);
    // An assertion that stops the test, because the three entries are indexed next.
    ASSERT_EQ(lines.size(), 3u) << result.output;
    // The two draws leave the buffer's own vertex count at 0: the text is attached as draw calls
    // and not copied in as vertices.
    EXPECT_EQ(lines[0], "vertices 0");
    // Both calls with buffer -1 still return a width; they differ in the warning, which noDraw
    // avoids.
    EXPECT_NE(lines[1], "measured 0");
    EXPECT_NE(lines[2], "unqueued 0");
    // Only the call without noDraw and without a buffer warns.
    EXPECT_EQ(reftest::countOf(result.output, "invalid vertex buffer with ID '-1'"), 1u) << result.output;

    sf::Image withText, cleared;
    // The pictures land in the game folder under the names the script gave. They are read only
    // after the program has ended.
    ASSERT_TRUE(withText.loadFromFile((game.game / "with-text.png").string())) << result.output;
    ASSERT_TRUE(cleared.loadFromFile((game.game / "cleared.png").string())) << result.output;
    // Both calls drew (they pile up on the buffer) at x 20 and 300 of the 480 wide game ...
    EXPECT_GT(whitePixels(withText, 0.0, 0.3), 100);
    // The two ranges leave out the middle of the picture, so white found here belongs to the draw
    // at x 300 and cannot come from the one at x 20.
    EXPECT_GT(whitePixels(withText, 0.6, 1.0), 100);
    // ... and clearing the buffer removed them.
    EXPECT_EQ(whitePixels(cleared, 0.0, 1.0), 0);
}

// The error line a failed start logs: its head and the reason.
std::string startFailure(const std::string& initScript) {
    // Uses start() and not run(), so the test need not wait for the program to end by itself. The
    // destructor of the game kills and reaps the process, whether or not it is still running.
    DocumentGame game;
    game.writeScript("probe", initScript);
    game.start(DocumentGame::Server, "probe");
    // Polls every 50 ms, at most 1200 times, so for about 60 seconds. When no error line turns up,
    // the output is returned as it is and the caller's expectations fail with it.
    for (int wait = 0; wait < 1200 && reftest::errorLines(game.outputSoFar()).empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The output is read before the game object is destroyed, while its temporary folder still
    // exists.
    return game.outputSoFar();
}

TEST(DocumentedBehaviour, InitScriptNotReturningTrueIsLoggedAsAnError) {
    struct Case {
        const char* script;
        const char* shown;  // the reason the logged error gives
    };
    // The third script ends without a return statement, which counts the same as returning nil.
    // The last one raises, and then its own message is the reason shown.
    const std::vector<Case> cases = {
        {"return false", "Init script 'probe' did not return true"},
        {"return nil", "Init script 'probe' did not return true"},
        {"local nothing = 1", "Init script 'probe' did not return true"},
        {"error('the init script broke')", "the init script broke"},
    };
    for (const Case& c : cases) {
        const std::string output = startFailure(c.script);
        EXPECT_FALSE(reftest::errorLines(output).empty()) << c.script << "\n" << output;
        EXPECT_NE(output.find("Error during initialization:"), std::string::npos) << c.script << "\n"
                                                                                  << output;
        EXPECT_NE(output.find(c.shown), std::string::npos) << c.script << "\n" << output;
    }
}

// The non-empty lines of the output.
std::vector<std::string> outputLines(const std::string& output) {
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // The "\r" has to go before the test for emptiness, or a blank line ending in "\r\n" would
        // count as output.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) found.push_back(line);
    }
    return found;
}

// "At start-up such a file, or one without the "qor" object, ends the program with exit code 1;
// the server and the client then print that one error line and nothing else."
TEST(DocumentedBehaviour, AConfigurationThatCannotStartTheGamePrintsOneErrorLine) {
    struct Case {
        const char* config;
        const char* reason;
    };
    // The first text is not complete JSON and fails in the parser. The second is valid JSON but an
    // array, so it fails only at the search for the "qor" object.
    const Case cases[] = {
        {"{", "Error parsing JSON: Missing a name for object member."},
        {"[]", "it holds no \"qor\" object"},
    };
    for (const DocumentGame::Mode mode : {DocumentGame::Server, DocumentGame::Window}) {
        // Goes on instead of skipping, so the test is still reported as passed for the server
        // cases when there is no display.
        if (mode == DocumentGame::Window && !hasDisplay()) continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.config);
            DocumentGame game;
            // Replaces the example's configuration, which the constructor copied into the folder.
            game.writeFile("config.json", c.config);
            // No script named probe is written: the program has to stop at the configuration, and
            // a complaint about the script would show up as a second line.
            const DocumentGame::Result result = game.run(mode, "probe");
            EXPECT_EQ(result.exitCode, 1) << result.output;
            const std::vector<std::string> lines = outputLines(result.output);
            // Counts all non-empty output and not only error lines, so a banner or an info line
            // printed before the failure would fail the test too.
            ASSERT_EQ(lines.size(), 1u) << result.output;
            EXPECT_NE(
                lines[0].find("] [error] Error loading config file 'config.json': " + std::string(c.reason)),
                std::string::npos)
                << result.output;
        }
    }
}

// "An edit that leaves config.json unreadable changes nothing: one error line ... and the game
// goes on with the last good file until a good one is saved"; "A key ... that takes a number but
// holds something else ... is logged once".
TEST(DocumentedBehaviour, AnUnreadableEditOfTheConfigurationChangesNothing) {
    // The file passes through three states: good, cut in half, then good again with a text where
    // the frame rate's number belongs. The test waits for a sign in the log that one state was
    // seen before it writes the next, so that no edit is overtaken by a later one.
    DocumentGame game;
    const std::string config = reftest::readFile(game.game / "config.json");
    const std::string rate = "\"framerate\": 60";
    // The replacement below needs this exact text in the example's configuration;
    // std::string::replace throws when the position is npos.
    ASSERT_NE(config.find(rate), std::string::npos);
    std::string slow = config;
    slow.replace(slow.find(rate), rate.size(), "\"framerate\": \"slow\"");
    // Each title is logged the first time it is seen, so falling back to some other title after
    // the broken edit would add a second report. The script exits only once the frame rate reads
    // "slow", which proves that the last file was loaded after the broken one.
    game.writeScript("probe", R"(
local seen = {}
bridge.script.setEventFunction(function(kind)
    if kind ~= 1 then return end
    local title = bridge.config.getString("qor.game.title")
    if not seen[title] then
        seen[title] = true
        bridge.core.log(2, "Probe", "title " .. title)
    end
    if bridge.config.getString("qor.game.framerate") == "slow" then bridge.core.exit() end
end)
return true
)");
    game.start(DocumentGame::Server, "probe", {"-cqor.game.debug.logging.console.verbosity=4"});
    const auto waitFor = [&game](const std::string& text) {
        return testsupport::waitForText([&game] { return game.outputSoFar(); }, text,
                                        std::chrono::seconds(20));
    };
    ASSERT_TRUE(waitFor("[Probe] [info] title Glassmeadow echo")) << game.outputSoFar();
    // Half of the text ends before the closing brace of the outer object, so it cannot be parsed.
    game.writeFile("config.json", config.substr(0, config.size() / 2));
    ASSERT_TRUE(waitFor("Error loading config file 'config.json': ")) << game.outputSoFar();
    // Lets the game go on for a while with the unreadable file in place, so that a changed title
    // would have ticks in which to be reported.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    game.writeFile("config.json", slow);
    const DocumentGame::Result result = game.finish();
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(reports(result.output), std::vector<std::string>{"title Glassmeadow echo"}) << result.output;
    // The one error line is that of the half file, so the wrong frame rate has to be logged below
    // error level.
    EXPECT_EQ(reftest::errorLines(result.output).size(), 1u) << result.output;
    EXPECT_EQ(result.output.find("Missing configuration entry"), std::string::npos) << result.output;
    const std::string notANumber = "Configuration entry 'qor.game.framerate' is not a number: 'slow'";
    EXPECT_NE(result.output.find(notANumber), std::string::npos) << result.output;
    // First and last position being equal means the message occurs once. Both would also be equal
    // at npos, which the expectation before this one rules out.
    EXPECT_EQ(result.output.find(notANumber), result.output.rfind(notANumber)) << result.output;
}

TEST(DocumentedBehaviour, InitScriptReturningAnyOtherValueStartsTheGame) {
    // Lua takes only nil and false as untrue, so 0, the string 'false' and an empty table all have
    // to start the game.
    for (const char* value : {"true", "1", "0", "'false'", "{}"}) {
        DocumentGame game;
        // The literal ends in "return ", and the value under test completes the script.
        game.writeScript("probe", std::string(R"(
bridge.script.setEventFunction(function(kind)
    if kind == 1 then bridge.core.log(2, "Probe", "started") bridge.core.exit() end
end)
return )") + value + "\n");
        const DocumentGame::Result result = game.run(DocumentGame::Server, "probe");
        EXPECT_EQ(result.exitCode, 0) << value << "\n" << result.output;
        EXPECT_EQ(reports(result.output), std::vector<std::string>{"started"}) << value << "\n"
                                                                               << result.output;
        EXPECT_TRUE(reftest::errorLines(result.output).empty()) << value << "\n" << result.output;
    }
}

// The source gets its id before the worker has tried the file, so createStaticSource and play both
// seem to succeed. The failure shows only later, when isPlaying turns false.
TEST(DocumentedBehaviour, AsyncSourceOfAFileThatIsNoSoundStopsOnceTheWorkerGivesUp) {
    if (!hasDisplay()) GTEST_SKIP() << "needs a display";
    DocumentGame game;
    game.writeFile("sounds/broken.wav", "not a sound file");
    // The script looks at the source on each tick and gives up after about 30 seconds. That is
    // below the 60 seconds run() allows, so a source that never stops is reported as "playing
    // true" instead of ending in a killed program.
    game.writeScript("probe", R"(
local function report(text) bridge.core.log(2, "Probe", text) end
local id = bridge.audio.createStaticSource("sounds/broken.wav", true)
report("id " .. tostring(id ~= 0))
bridge.audio.play(id)
local giveUp = os.time() + 30
bridge.script.setEventFunction(function(kind)
    local playing = bridge.audio.isPlaying(id)
    if kind ~= 1 or (playing and os.time() <= giveUp) then return end
    report("playing " .. tostring(playing) .. ", active " .. #bridge.audio.getActiveSources())
    bridge.core.exit()
end)
return true
)");
    const DocumentGame::Result result = game.run(DocumentGame::Window, "probe");
    // The parentheses around the vector are needed: the preprocessor would otherwise take the
    // comma between the braces as the start of another macro argument.
    EXPECT_EQ(reports(result.output), (std::vector<std::string>{"id true", "playing false, active 0"}))
        << result.output;
    // It stopped only after the worker's error line, which comes once.
    const std::string failure = "Failed to open sound file from stream (format not supported)";
    EXPECT_EQ(reftest::countOf(result.output, failure), 1u) << result.output;
    // Compares positions in the output: the worker's error has to stand before the report that the
    // source stopped.
    EXPECT_LT(result.output.find(failure), result.output.find("playing false")) << result.output;
    EXPECT_EQ(result.output.find("Failed to open audio file"), std::string::npos) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(DocumentedBehaviour, EntityLoopVisitsEachLiveEntityOnce) {
    // Each of the three entities is removed in a run of its own, so the gap falls once on the
    // first, once on the middle and once on the last one spawned.
    for (int despawned : {1, 2, 3}) {
        DocumentGame game;
        // The loop runs from the first row up to, but not including, the last, and asks
        // isEntityReadable before it uses a row, as a row in that range need not hold a live
        // entity. The ids visited are sorted, so the order of the rows does not matter, and are
        // then compared with the spawned ids that still exist.
        game.writeScript("probe", probe(R"(
bridge.ecs.schema.loadString("things", '{"components": [{"name": "Thing", "fields": [{"name": "n", "type": "Int32"}]}], "entities": [{"name": "Thing", "components": ["Thing"]}]}')
bridge.ecs.schema.registerComponents("things")
bridge.ecs.schema.registerEntities("things")
local h = bridge.ecs.getID()
local t = C.qorC_ecs_lookUpEntityType(h, "Thing")
local ids = {}
for i = 1, 3 do ids[i] = C.qorC_ecs_spawnEntity(h, t) end
C.qorC_ecs_despawnEntity(h, ids[)" + std::to_string(despawned) +
                                        R"(])
local visited = {}
local row, last = C.qorC_ecs_getFirstEntity(h, t), C.qorC_ecs_getLastEntity(h, t)
while row < last do
    if C.qorC_ecs_isEntityReadable(h, t, row) then
        visited[#visited + 1] = tostring(C.qorC_ecs_getEntityID(h, t, row))
    end
    row = C.qorC_ecs_getNextEntity(h, t, row)
end
table.sort(visited)
report(table.concat(visited, ","))
local live = {}
for i = 1, 3 do
    if C.qorC_ecs_entityExists(h, ids[i]) then live[#live + 1] = tostring(ids[i]) end
end
report(table.concat(live, ","))
)"));
        const DocumentGame::Result result = game.run(DocumentGame::Server, "probe");
        const std::vector<std::string> lines = reports(result.output);
        ASSERT_EQ(lines.size(), 2u) << result.output;
        EXPECT_EQ(lines[0], lines[1]) << "despawned entity " << despawned;
        // One comma means two ids, the number left of three after one despawn. Without this check
        // two empty lists would also be equal.
        EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ','), 1) << lines[0];
        EXPECT_TRUE(reftest::errorLines(result.output).empty()) << result.output;
    }
}

TEST(DocumentedBehaviour, EmptyRootAndParentPathsMeanTheStorageFolderItself) {
    DocumentGame game;
    // A file is saved first so that deleting the empty path has something to remove. The final
    // resolve comes after the deletion, to show that naming the folder does not depend on its
    // existence.
    game.writeScript("probe", probe(R"(
local storage = bridge.res.storage
storage.createDirectory("saves", true)
local file = io.open(storage.resolve("saves/slot1.sav"), "wb")
file:write("progress")
file:close()
for _, name in ipairs({"", "/", "..", "../..", "saves/.."}) do
    -- The folder itself, written with or without a closing "/".
    report("resolve " .. name .. "|" .. (storage.resolve(name):gsub("/$", "")))
end
report("delete " .. tostring(storage.delete("", true)))
report("after " .. tostring(storage.getInfo("saves/slot1.sav")))
report("resolved " .. storage.resolve(""))
)"));
    const DocumentGame::Result result = game.run(DocumentGame::Server, "probe");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::string root = (game.home / "Pulsevane").string();
    std::vector<std::string> expected;
    for (const char* name : {"", "/", "..", "../.."})
        expected.push_back(std::string("resolve ") + name + "|" + root);
    // A ".." is dropped and does not climb to the parent: "saves/.." stays at the saves folder,
    // just as "../.." stays at the root.
    expected.push_back("resolve saves/..|" + root + "/saves");
    expected.push_back("delete true");
    expected.push_back("after nil");
    expected.push_back("resolved " + root);  // named still, though it is gone
    EXPECT_EQ(reports(result.output), expected) << result.output;
    // Looks at the disk from outside the program, so the result does not rest on getInfo alone.
    EXPECT_FALSE(reftest::fsys::exists(game.home / "Pulsevane/saves"));
}

TEST(DocumentedBehaviour, StorageFolderThatCannotBeMadeIsNamedAllTheSame) {
    DocumentGame game;
    // Takes effect because these entries are applied after the default HOME and XDG folders. New
    // directories cannot be made below /proc, so the storage folder itself cannot come into being.
    game.environment.emplace_back("XDG_DATA_HOME", "/proc/nonexistent/x");
    game.writeScript("probe", probe(R"(
local storage = bridge.res.storage
report(storage.resolve(""))
report(tostring(storage.createDirectory("saves", true)))
report(tostring(storage.getInfo("")))
)"));
    const DocumentGame::Result result = game.run(DocumentGame::Server, "probe");
    // The game still starts and ends normally: the script learns of the missing folder only from
    // the false and nil its calls return.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(reports(result.output),
              (std::vector<std::string>{"/proc/nonexistent/x/Pulsevane", "false", "nil"}))
        << result.output;
}

TEST(DocumentedBehaviour, SchemaStepsLeaveOutWhatTheyCannotUseWithAWarning) {
    DocumentGame game;
    // The schema mixes usable and unusable parts. "notes" and "kept" have the same type and differ
    // only in the Constant mutability, which decides whether the field stays. The entity names one
    // component that exists and one that does not.
    game.writeScript("probe", probe(R"(
local schema = bridge.ecs.schema
report(tostring(schema.loadString("bags", [[{
  "components": [{"name": "Bag", "fields": [
    {"name": "size", "type": "Int32"},
    {"name": "colour", "type": "Colour"},
    {"name": "notes", "type": "LegacyTable"},
    {"name": "kept", "type": "LegacyTable", "mutability": "Constant"}
  ]}],
  "entities": [{"name": "Chest", "components": ["Bag", "Lock"]}]
}]])))
report(tostring(schema.registerComponents("bags")))
report(tostring(schema.registerEntities("bags")))
local h = bridge.ecs.getID()
local fields = {}
for _, name in ipairs({"size", "colour", "notes", "kept"}) do
    fields[#fields + 1] = name .. "=" .. tostring(C.qorC_ecs_lookUpField(h, "Bag", name) ~= -1)
end
report(table.concat(fields, " "))
local chest = C.qorC_ecs_lookUpEntityType(h, "Chest")
report(tostring(C.qorC_ecs_entityTypeHasComponent(h, chest, "Bag")))
)"));
    const DocumentGame::Result result = game.run(DocumentGame::Server, "probe");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The three steps return nil although parts were left out, so only the log tells of it. Chest
    // is still registered and keeps Bag, the component that could be found.
    EXPECT_EQ(reports(result.output),
              (std::vector<std::string>{"nil", "nil", "nil", "size=true colour=false notes=false kept=true",
                                        "true"}))
        << result.output;
    // Each omission is logged once at warning level. The tag is part of the text searched for, so
    // the same message at another level would not count.
    for (const char* warning : {"Field 'colour' in component 'Bag' has invalid type.",
                                "Field 'notes' in component 'Bag' with type 'LegacyTable' must be constant.",
                                "Entity 'Chest' references non-existent component 'Lock'."})
        EXPECT_EQ(reftest::countOf(result.output, std::string("[warning] ") + warning), 1u) << warning << "\n"
                                                                                            << result.output;
    EXPECT_TRUE(reftest::errorLines(result.output).empty()) << result.output;
}

}  // namespace
