/*
 * Runs lobby queries against the simulated Steam and compares the results as short texts. A query
 * joins two sources, the list of lobbies that Steam returns and the lobbies in which friends are
 * playing, and hands everything to the submitted function in one delivery. A lobby found by both
 * appears once, marked as a friend's. When one source fails, the results of the other are still
 * delivered.
 */
#include "net/steam/LobbyQuery.h"
#include "net/steam/SteamFixture.h"

using namespace steamtest;
using qor::steam::LobbyQuery;
namespace port = qor::steam::port;

namespace {

class LobbyQueryTest : public SteamAPITest {
protected:
    LobbyQueryTest() : api(start()) {}

    // Runs a query to its end (bounded) and gives the results as "lobby%1000:players:friend".
    std::vector<std::string> run(LobbyQuery& query) {
        std::optional<std::vector<LobbyQuery::Result>> delivered;
        query.submit([&](std::vector<LobbyQuery::Result> results) { delivered = std::move(results); });
        // The answers may take more than one pass. The bound of five keeps a query that never
        // finishes from hanging the test; it shows up as "not delivered".
        for (int i = 0; i < 5 && !delivered; ++i) api->runCallbacks();
        std::vector<std::string> texts;
        if (!delivered) return {"not delivered"};
        for (const LobbyQuery::Result& result : *delivered)
            texts.push_back(std::to_string(result.lobbyID % 1000) + ":" + std::to_string(result.players) +
                            (result.isFriend ? ":friend" : ""));
        return texts;
    }
    std::vector<std::string> run() {
        LobbyQuery query(*api);
        return run(query);
    }

    std::unique_ptr<qor::steam::SteamAPI> api;
};

}  // namespace

TEST_F(LobbyQueryTest, ListedLobbiesThenFriendLobbies) {
    EXPECT_EQ(run(), (std::vector<std::string>{"101:1", "102:2", "104:2:friend"}));
    // Ann and Bo play in the same lobby: its data is asked for once.
    EXPECT_EQ(sim().callCount("RequestLobbyData"), 1);
}

TEST_F(LobbyQueryTest, LobbyListedAndAFriendsAppearsOnceAsFriend) {
    // Cy now plays in the lobby that is also first in the list. It keeps its place at the front
    // and gains the friend mark, and the changed data does not add a second entry.
    sim().setGamePlayed(Cy, port::FriendGameInfo{AppID, LobbyA});
    sim().puppetSetLobbyData(Stranger, LobbyA, "name", "changed");
    EXPECT_EQ(run(), (std::vector<std::string>{"101:1:friend", "102:2", "104:2:friend"}));
}

TEST_F(LobbyQueryTest, EmptyLobbiesNeverAppear) {
    sim().setGamePlayed(Cy, port::FriendGameInfo{AppID, LobbyEmpty});
    // Stranger was the only player in this lobby, so it is listed without players. The other empty
    // lobby comes in through Cy, which covers both sources.
    sim().puppetLeaveLobby(Stranger, LobbyA);
    EXPECT_EQ(run(), (std::vector<std::string>{"102:2", "104:2:friend"}));
}

TEST_F(LobbyQueryTest, FriendDataBeforeTheListStandsFirst) {
    LobbyQuery query(*api);
    // The update is queued before the list answer, so it arrives first.
    sim().queueForLocalUser(port::LobbyDataUpdate_t{LobbyPrivate, LobbyPrivate, 1});
    // The query is submitted only in here, after the update was queued. The update counts because
    // it is handed out by the passes that follow.
    EXPECT_EQ(run(query), (std::vector<std::string>{"104:2:friend", "101:1", "102:2"}));
}

TEST_F(LobbyQueryTest, FailedListStillGivesTheFriendsLobbies) {
    sim().faults().failedCallResults = true;
    EXPECT_EQ(run(), (std::vector<std::string>{"104:2:friend"}));
}

TEST_F(LobbyQueryTest, FailedFriendLobbyIsLeftOut) {
    // The request for this lobby fails. The query must count that as an answer, or it would wait
    // on and never deliver the other three.
    sim().setGamePlayed(Cy, port::FriendGameInfo{AppID, 555});
    EXPECT_EQ(run(), (std::vector<std::string>{"101:1", "102:2", "104:2:friend"}));
}

TEST_F(LobbyQueryTest, NegativeFriendCountAsksNoFriends) {
    // A negative count has to be taken as no friends, so no lobby data is requested.
    sim().faults().friendCount = -1;
    EXPECT_EQ(run(), (std::vector<std::string>{"101:1", "102:2"}));
    EXPECT_EQ(sim().callCount("RequestLobbyData"), 0);
}

TEST_F(LobbyQueryTest, SecondSubmitDoesNothing) {
    LobbyQuery query(*api);
    query.setParameters({1, 3});
    int second = 0;
    // With these parameters the list yields 101 alone, while the friend's lobby still comes on
    // top.
    EXPECT_EQ(run(query), (std::vector<std::string>{"101:1", "104:2:friend"}));
    // The query has already been used: this function is not called and no second list is
    // requested.
    query.submit([&](std::vector<LobbyQuery::Result>) { ++second; });
    api->runCallbacks();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(sim().callCount("RequestLobbyList"), 1);
}

TEST_F(LobbyQueryTest, DestroyedQueryDeliversNothing) {
    int calls = 0;
    {
        LobbyQuery query(*api);
        // The query is destroyed with its answers still outstanding. It must take its listeners
        // along, otherwise the next pass would call into a dead object.
        query.submit([&](std::vector<LobbyQuery::Result>) { ++calls; });
    }
    api->runCallbacks();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sim().registeredListenerCount(), 0u);
}

TEST_F(LobbyQueryTest, MetaDataOfALobby) {
    const auto metaData = LobbyQuery::getLobbyMetaData(LobbyA);
    EXPECT_EQ(metaData, (std::map<std::string, std::string>{{"mode", "coop"}, {"name", "first"}}));
    // A lobby without data gives an empty map.
    EXPECT_TRUE(LobbyQuery::getLobbyMetaData(LobbyB).empty());
    EXPECT_EQ(LobbyQuery(*api).getResultForLobbyID(LobbyA).maxPlayers, 4);
}
