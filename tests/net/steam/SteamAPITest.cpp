/*
 * Covers the lifetime of the Steam API wrapper, its callback handles and the shortcut library.
 * Steam's started and shut down states belong to the process and outlive a single SteamAPI object,
 * so the fixture resets them around each test. The lifetime tests compare the log and the
 * simulator's call counts to see what really reached Steam. The callback tests register a
 * function, let runCallbacks deliver, and check what happens when the handle ends.
 */
#include "net/steam/Library.h"
#include "net/steam/SteamFixture.h"

using namespace steamtest;
using qor::steam::Callback;
using qor::steam::SteamAPI;
namespace port = qor::steam::port;

namespace {

class SteamAPILifetimeTest : public SteamAPITest {
protected:
    testsupport::LogCapture log{{"SteamAPI"}, testsupport::LogCapture::LoggersLevel};
};

}  // namespace

// The file is written only if it is missing. An existing file is compared and left as it is, even
// when its ID differs.
TEST_F(SteamAPILifetimeTest, AppIdFileIsWrittenOrChecked) {
    struct Case {
        const char* before;  // nullptr: no file
        std::uint32_t appID;
        const char* after;
        const char* logged;
    };
    // Blanks and line ends around the number are ignored, so "480\r\n" matches 480. With a long
    // run of leading blanks the ID is read as '' and counts as a mismatch. An ID of 0 creates no
    // file.
    const Case cases[] = {
        {nullptr, 480, "480", "Successfully wrote AppID '480'"},
        {"480\r\n", 480, "480\r\n", "Found matching AppID '480'"},
        {"\t 480 ", 480, "\t 480 ", "Found matching AppID '480'"},
        {"481", 480, "481", "Found mismatched AppID '481'"},
        {"                              480", 480, "                              480",
         "Found mismatched AppID ''"},
        {nullptr, 0, nullptr, "Skipping AppID generation"},
    };
    for (const Case& c : cases) {
        // Each case starts without the file left by the one before.
        std::filesystem::remove(folder / "steam_appid.txt");
        if (c.before) writeFile("steam_appid.txt", c.before);
        SteamAPI::writeAppIDToFile(c.appID);
        EXPECT_EQ(std::filesystem::exists(folder / "steam_appid.txt"), c.after != nullptr);
        if (c.after) {
            EXPECT_EQ(readFile("steam_appid.txt"), c.after);
        }
        EXPECT_NE(log.take().find(c.logged), std::string::npos) << c.logged;
    }
}

TEST_F(SteamAPILifetimeTest, AppIdZeroStillStartsSteam) {
    auto api = SteamAPI::init(0);
    ASSERT_NE(api, nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "steam_appid.txt"));
    EXPECT_EQ(sim().callCount("SteamAPI_Init"), 1);
    // The ID comes from the running Steam, not from the 0 passed in.
    EXPECT_EQ(api->getAppID(), AppID);
    EXPECT_EQ(api->getSteamID(), Local);
}

TEST_F(SteamAPILifetimeTest, OneInstanceAtATimeAndOneStart) {
    auto first = start();
    // While the first instance lives, a second init is refused with null and does not start Steam
    // again.
    EXPECT_EQ(SteamAPI::init(AppID), nullptr);
    EXPECT_NE(log.take().find("Steam API is already in use"), std::string::npos);
    EXPECT_EQ(sim().callCount("SteamAPI_Init"), 1);
    first.reset();
    auto second = start();
    // Destroying an instance does not stop Steam, so the second one reuses the running start.
    // Relay access is requested per instance, hence 2 against 1.
    EXPECT_EQ(sim().callCount("SteamAPI_Init"), 1);
    EXPECT_EQ(sim().callCount("InitRelayNetworkAccess"), 2);
    EXPECT_TRUE(SteamAPI::initIfNecessary(AppID));
}

// A failed start is not remembered as a start: init, initIfNecessary and the final start each try
// again, which makes 3 calls.
TEST_F(SteamAPILifetimeTest, FailedStartIsRetried) {
    sim().faults().startupFailure = true;
    EXPECT_EQ(SteamAPI::init(AppID), nullptr);
    EXPECT_NE(log.take().find("Failed to initialize Steam API"), std::string::npos);
    EXPECT_FALSE(SteamAPI::initIfNecessary(AppID));
    sim().faults().startupFailure = false;
    // Removing the file shows that the last, successful attempt writes it anew.
    std::filesystem::remove(folder / "steam_appid.txt");
    auto api = start();
    EXPECT_EQ(sim().callCount("SteamAPI_Init"), 3);
    EXPECT_EQ(readFile("steam_appid.txt"), "480");
}

TEST_F(SteamAPILifetimeTest, ShutdownOnceAndFinal) {
    // Without a prior start, shutdown does nothing and logs nothing.
    SteamAPI::shutdown();
    EXPECT_EQ(log.take(), "");
    EXPECT_EQ(sim().callCount("SteamAPI_Shutdown"), 0);
    auto api = start();
    // The first call ends Steam even though an instance still exists; the second has no effect.
    SteamAPI::shutdown();
    SteamAPI::shutdown();
    EXPECT_EQ(sim().callCount("SteamAPI_Shutdown"), 1);
    api.reset();
    std::filesystem::remove(folder / "steam_appid.txt");
    log.take();
    // After a shutdown init is refused for the rest of the process, before it writes the file or
    // calls Steam. That is why the Init count stays at 1.
    EXPECT_EQ(SteamAPI::init(AppID), nullptr);
    EXPECT_NE(log.take().find("Steam API has already been shut down"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "steam_appid.txt"));
    EXPECT_EQ(sim().callCount("SteamAPI_Init"), 1);
}

TEST_F(SteamAPITest, CallResultRunsOnceForItsOwnHandle) {
    auto api = start();
    int calls = 0;
    const port::CallHandle handle = sim().requestLobbyList();
    // The function adds 1 for a result and 100 for null, so a single total tells both how often it
    // ran and with what.
    Callback result = api->awaitCallResult<port::LobbyMatchList_t>(
        handle, [&](const port::LobbyMatchList_t* list) { calls += list ? 1 : 100; });
    // Reaches the registration behind the handle to deliver a result by hand. The cast is
    // unchecked and fits only a handle made by the API's own callback functions.
    auto& impl = static_cast<qor::steam::priv::APICallbackHandle*>(result.getHandle())->getImpl();
    // A foreign handle is ignored.
    impl.getCallbackStruct().runCallResult(nullptr, false, handle + 1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(result.isExpired());
    api->runCallbacks();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result.isExpired());
    // Steam no longer holds the record: destroying it unregisters nothing.
    result = Callback();
    EXPECT_EQ(sim().callCount("SteamAPI_UnregisterCallResult"), 0);
    EXPECT_EQ(sim().registeredListenerCount(), 0u);
}

// A failed call still reaches the function, once and with null, so the total is 100. Functions
// passed to awaitCallResult have to check their argument.
TEST_F(SteamAPITest, FailedCallResultGivesNull) {
    auto api = start();
    sim().faults().failedCallResults = true;
    int calls = 0;
    Callback result = api->awaitCallResult<port::LobbyMatchList_t>(
        sim().requestLobbyList(), [&](const port::LobbyMatchList_t* list) { calls += list ? 1 : 100; });
    api->runCallbacks();
    EXPECT_EQ(calls, 100);
}

TEST_F(SteamAPITest, ListenersUnregisterWhenDestroyed) {
    auto api = start();
    // The counter and the listener have different scopes: the listener ends with the inner block,
    // and the second request must leave the count at 1.
    int calls = 0;
    {
        Callback listener =
            api->addCallback<port::LobbyDataUpdate_t>([&](const port::LobbyDataUpdate_t*) { ++calls; });
        sim().requestLobbyData(LobbyA);
        api->runCallbacks();
        EXPECT_EQ(sim().registeredListenerCount(), 1u);
    }
    EXPECT_EQ(sim().registeredListenerCount(), 0u);
    sim().requestLobbyData(LobbyA);
    api->runCallbacks();
    EXPECT_EQ(calls, 1);
}

// The function run at the end of a registration may look at the variable being assigned. It must
// already find the new handle there, so the new one is taken over before the old one ends.
TEST_F(SteamAPITest, MoveAssignmentTakesTheNewRegistrationBeforeEndingTheOld) {
    std::vector<std::string> events;
    Callback target = Callback::forGenericRegistration([&] { events.push_back("old ended"); });
    Callback next = Callback::forGenericRegistration([&] { events.push_back("new ended"); });
    // Remembered before the move, because next is empty afterwards.
    const auto* nextHandle = next.getHandle();
    target = Callback::forGenericRegistration([&, nextHandle] {
        events.push_back(std::string("old ended; holds new: ") +
                         (target.getHandle() == nextHandle ? "yes" : "no"));
    });
    // Drops the "old ended" that the assignment above caused when it replaced the first
    // registration.
    events.clear();
    target = std::move(next);
    EXPECT_EQ(events, std::vector<std::string>{"old ended; holds new: yes"});
    EXPECT_TRUE(next.isEmpty());
    target = Callback();
    EXPECT_EQ(events.back(), "new ended");
}

TEST_F(SteamAPITest, LibraryShortcutsByIndexAndName) {
    auto api = start();
    qor::steam::Library library(*api);
    EXPECT_EQ(library.lookUpShortcutByName("x"), qor::steam::Library::NotFound);
    qor::steam::Library::Shortcut a;
    a.name = "a";
    qor::steam::Library::Shortcut b;
    b.name = "b";
    EXPECT_EQ(library.addShortcut(a), 0u);
    EXPECT_EQ(library.addShortcut(b), 1u);
    // An index past the end gives a shortcut with default values instead of an error.
    const qor::steam::Library::Shortcut missing = library.getShortcut(5);
    EXPECT_EQ(missing.name, "");
    EXPECT_FALSE(missing.hidden);
    EXPECT_TRUE(missing.allowDesktopConfig);
    EXPECT_TRUE(missing.allowOverlay);
    // Updating a missing index changes nothing and adds nothing.
    library.updateShortcut(9, a);
    // Later shortcuts move down: b goes from index 1 to 0, so an index held by a caller is stale
    // after a removal.
    library.removeShortcut(0);
    EXPECT_EQ(library.lookUpShortcutByName("b"), 0u);
    EXPECT_EQ(library.getShortcutCount(), 1u);
    EXPECT_FALSE(library.shortcutExists(1));
    EXPECT_FALSE(library.saveShortcuts());
}
