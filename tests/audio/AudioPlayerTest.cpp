/*
 * Tests AudioPlayer inside a FakeGame: the IDs it gives out, the clean-up at each tick,
 * asynchronous loading, the sound cache and its eviction by resource events, streaming, and
 * destruction of the player. The fixture writes short sound files and one text file into the game
 * folder, and gives each test a new game and player, so IDs start at 1. Tests add sources, often
 * through the playing helper, and then call game.tick() to let the player update.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/AsyncAudioSource.h"
#include "audio/AudioPlayer.h"
#include "audio/StaticAudioSource.h"
#include "audio/support/AudioFiles.h"
#include "support/FakeGame.h"

using qor::sfx::AbstractAudioSource;
using qor::sfx::AudioPlayer;

namespace {

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name sfxtra.wav begins with sfx but lies outside that folder, which exposes an
        // eviction that compares bare prefixes. The 0.5 is the length in seconds that later tests
        // expect as 500 milliseconds.
        for (const char* name : {"a.wav", "b.ogg", "sfx/hit.wav", "sfx/deep/boom.wav", "sfxtra.wav"})
            ASSERT_TRUE(audiotest::writeSoundFile(game.folder / name, 0.5));
        game.writeFile("notes.txt", "not a sound");
    }

    // Returns the ID even when adding failed; it is then 0 and nothing is played.
    int playing(const std::string& name, bool async = false) {
        const int id = player.addStaticSource(name, async);
        if (AbstractAudioSource* source = player.getSource(id)) source->play();
        return id;
    }

    // Declared before the player, so it is built first and destroyed last; the player needs it for
    // its whole life.
    testsupport::FakeGame game;
    AudioPlayer player{game};
};

}  // namespace

// A failed add returns 0 and uses up no ID: three failures lie between 1 and 2, and a null source
// between 2 and 3. stopAll removes the sources but does not restart the count.
TEST_F(AudioPlayerTest, IdsGrowAndFailuresUseNone) {
    EXPECT_EQ(player.addStaticSource("a.wav", false), 1);
    EXPECT_EQ(player.addStaticSource("missing.wav", false), 0);
    EXPECT_EQ(player.addStaticSource("notes.txt", false), 0);
    EXPECT_EQ(player.addStaticSource("missing.wav", true), 0);
    EXPECT_EQ(player.addStaticSource("b.ogg", false), 2);
    EXPECT_EQ(player.addSource(nullptr), 0);
    player.stopAll();
    EXPECT_EQ(player.getSource(1), nullptr);
    EXPECT_EQ(player.addStaticSource("a.wav", false), 3);
}

TEST_F(AudioPlayerTest, TickDropsStoppedSourcesAndKeepsPausedOnes) {
    // Never played, so it counts as stopped and goes at the first tick.
    const int idle = player.addStaticSource("a.wav", false);
    const int paused = playing("a.wav");
    const int running = playing("b.ogg");
    player.getSource(paused)->pause();
    ASSERT_NE(player.getSource(idle), nullptr);

    game.tick();
    EXPECT_EQ(player.getSource(idle), nullptr);
    std::vector<int> active = player.getActiveSources();
    // Sorted so that the test does not depend on the order of the returned IDs; paused was added
    // before running and so has the lower one.
    std::sort(active.begin(), active.end());
    EXPECT_EQ(active, (std::vector<int>{paused, running}));

    player.getSource(running)->stop();
    game.tick();
    EXPECT_EQ(player.getSource(running), nullptr);
    EXPECT_NE(player.getSource(paused), nullptr);
}

TEST_F(AudioPlayerTest, AsyncSourceAttachesAtTickAndFailedOneIsDropped) {
    game.writeFile("broken.wav", "RIFF garbage that no decoder accepts");
    const int good = playing("a.wav", true);
    // The file exists, so the add succeeds and gives an ID; that it cannot be decoded shows only
    // once the load has ended. A missing file, by contrast, gives 0 at once even in async mode.
    const int bad = playing("broken.wav", true);
    ASSERT_NE(good, 0);
    ASSERT_NE(bad, 0);
    // Joining the loads makes the next tick deterministic.
    ASSERT_TRUE(player.loadSound("a.wav", true)->await());
    ASSERT_FALSE(player.loadSound("broken.wav", true)->await());
    game.tick();
    auto* source = dynamic_cast<qor::sfx::AsyncAudioSource*>(player.getSource(good));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isLoaded());
    // play was called right after the add, so the request has to survive until the sound is
    // attached.
    EXPECT_EQ(source->getStatus(), AbstractAudioSource::Playing);
    EXPECT_EQ(player.getSource(bad), nullptr);

    // The failed resource stays cached: a new source over it never sounds.
    const int again = playing("broken.wav", true);
    EXPECT_EQ(player.getSource(again)->getStatus(), AbstractAudioSource::Stopped);
    game.tick();
    EXPECT_EQ(player.getSource(again), nullptr);
}

TEST_F(AudioPlayerTest, CacheServesEitherModeAndAsyncSourcesWaitWhenAsked) {
    const int first = playing("a.wav", false);
    const int second = playing("a.wav", true);
    // The first add left a loaded sound in the cache, so the second gets a static source although
    // it asked for async.
    EXPECT_NE(dynamic_cast<qor::sfx::StaticAudioSource*>(player.getSource(second)), nullptr);
    // A leading slash must lead to the same cache entry, and so to the same resource.
    EXPECT_EQ(player.loadSound("a.wav", false), player.loadSound("/a.wav", true));
    EXPECT_NE(first, second);

    const int loading = player.addStaticSource("b.ogg", true);
    const int waiting = player.addStaticSource("b.ogg", false);
    // Unless the load already ended, this is an async source whose length waits for it.
    ASSERT_NE(player.getSource(waiting), nullptr);
    EXPECT_EQ(player.getSource(waiting)->getLength(), sf::milliseconds(500));
    EXPECT_NE(loading, 0);
}

TEST_F(AudioPlayerTest, ResourceEventsDropCacheEntries) {
    using Event = res::ResourceEvent;
    struct Case {
        Event event;
        std::vector<std::string> dropped;
    };
    // File events match one exact name, so FileRemoved for "sfx" drops nothing. Folder events
    // reach everything below the folder, with or without a closing slash, and an empty name stands
    // for the root.
    const std::vector<std::string> names = {"a.wav", "sfx/hit.wav", "sfx/deep/boom.wav", "sfxtra.wav"};
    // Each event names its type: g++ 12 at -O3 takes the strings of bare nested braces for
    // maybe uninitialised.
    const std::vector<Case> cases = {
        {Event{Event::FileModified, "a.wav"}, {"a.wav"}},
        {Event{Event::FileAdded, "sfx/hit.wav"}, {"sfx/hit.wav"}},
        {Event{Event::FileRemoved, "sfx"}, {}},
        {Event{Event::FolderModified, "sfx"}, {"sfx/hit.wav", "sfx/deep/boom.wav"}},
        {Event{Event::FolderModified, "sfx/"}, {"sfx/hit.wav", "sfx/deep/boom.wav"}},
        {Event{Event::FolderModified, "sfx/deep"}, {"sfx/deep/boom.wav"}},
        {Event{Event::FolderModified, ""}, names},
        {Event{static_cast<Event::Type>(16), "a.wav"}, {}},
    };
    for (const Case& c : cases) {
        // Holding the old resources keeps their addresses in use, so a reloaded sound cannot land
        // on the same address and look unchanged.
        std::map<std::string, std::shared_ptr<qor::sfx::SoundResource>> before;
        // Refills what the previous case dropped, which makes the cases independent of each other.
        for (const std::string& name : names) before[name] = player.loadSound(name, false);
        game.getResources().fireEvent(c.event);
        for (const std::string& name : names) {
            const bool dropped = std::find(c.dropped.begin(), c.dropped.end(), name) != c.dropped.end();
            // A different pointer means that the entry was dropped and the sound loaded anew.
            EXPECT_EQ(player.loadSound(name, false) != before[name], dropped)
                << "event " << c.event.type << " '" << c.event.name << "' on " << name;
        }
    }
}

// Failed streaming adds use up no ID either, so the first good one gets 1. Its name starts with a
// backslash, which must still find b.ogg.
TEST_F(AudioPlayerTest, StreamingSourcesTakeIdsInSequence) {
    EXPECT_EQ(player.addStreamingSource("notes.txt"), 0);
    EXPECT_EQ(player.addStreamingSource("missing.ogg"), 0);
    const int id = player.addStreamingSource("\\b.ogg");
    EXPECT_EQ(id, 1);
    player.getSource(id)->play();
    game.tick();
    ASSERT_NE(player.getSource(id), nullptr);
    EXPECT_EQ(player.getSource(id)->getLength(), sf::milliseconds(500));
}

// Uses no fixture, because the player has to end before its game does. The async load may still be
// running when the inner scope closes.
TEST(AudioPlayerLifetimeTest, DestroyedPlayerReceivesNoEvents) {
    testsupport::FakeGame game;
    ASSERT_TRUE(audiotest::writeSoundFile(game.folder / "a.wav", 0.1));
    {
        AudioPlayer player(game);
        player.addStaticSource("a.wav", true);
    }
    // An event or tick that still reached the player would touch a destroyed object. There is
    // nothing to compare, so the test passes by getting through both calls.
    game.getResources().fireEvent({res::ResourceEvent::FolderModified, ""});
    game.tick();
}
