/*
 * Checks how an enemy is filled from the game data XML: defaults, images, tweens, animation
 * frames, names and the random draws made on the way. Tests parse a small document into the shared
 * game data with useEnemies, fill a Bat object with filled, and compare its fields. Definitions
 * are cached, so several tests fill twice or swap the document to catch stale or shared data.
 * LoadEnemyData builds the randomized copy of the data and must run before a test reads it; the
 * copy is used for filling just while randomizerMode is on.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/Bat.h"
#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/enemies/EnemyNames.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/GameData.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/support/GameDataFixture.h"
#include "levellib/xml/XMLParser.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using Ranges = std::vector<std::pair<int32_t, int32_t>>;

class EnemyDefinitionsTest : public test::LevelTest {
protected:
    void TearDown() override {
        // The document and the enemy statics are global, so a mode flag or document left behind
        // would change how the next test fills its enemies.
        gameDataDocument().reset();
        enemyDataStatics() = EnemyDataStatics();
        test::LevelTest::TearDown();
    }
    static void useEnemies(const std::u16string& body) {
        XMLError error;
        gameDataDocument() =
            ParseXML(u"<bonewaltzer><enemies>" + body + u"</enemies></bonewaltzer>", &error, kXMLTidyText);
        // A failed ASSERT leaves just this helper, not the test that called it, and it needs a
        // function that returns void.
        ASSERT_TRUE(gameDataDocument()) << toUtf8(error.ToString());
    }
    // The name and level choose the definition, not the class, so a Bat can stand in for any kind:
    // filled(u"skeleton", 2) gives a Bat with the skeleton's data.
    static Ref<Bat> filled(const char16_t* name, int32_t level) {
        Ref<Bat> bat = New<Bat>();
        bat->Enemy::New();
        InitEnemyFromXML(*bat, 4, 5, level, name);
        return bat;
    }
};

TEST_F(EnemyDefinitionsTest, StatsOnlyDefinitionKeepsEveryOtherDefault) {
    useEnemies(uR"(<bat type="1" id="7"><stats health="3"/></bat>)");
    DrawRecorder draws;
    Ref<Bat> bat = filled(u"bat", 1);
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_EQ(bat->typeId, 7);
    // The element has no friendlyName, so its own name is used.
    EXPECT_EQ(bat->friendlyName, u"bat");
    EXPECT_EQ(
        std::make_tuple(bat->health, bat->beatsPerMove, bat->coinsToDrop, bat->damagePerHit, bat->priority),
        std::make_tuple(3, 1, 1, 1, 0));
    EXPECT_EQ(bat->movementType, kMoveCustom);
    EXPECT_EQ(bat->bouncer, nullptr);
    // These are the values for a definition with no tweens element at all; an element that is
    // present but empty gives 3 for all four.
    EXPECT_EQ(std::make_tuple(bat->moveTween, bat->moveShadowTween, bat->hitTween, bat->hitShadowTween),
              std::make_tuple(1, 2, 5, 6));
    EXPECT_EQ(bat->heartYOffset, -2);
    EXPECT_EQ(std::make_tuple(bat->x, bat->y, bat->initialX, bat->initialY, bat->level),
              std::make_tuple(4, 5, 4, 5, 1));
    EXPECT_EQ(bat->fourInts, (std::array<int32_t, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(bat->frozenFeetImage->imageName, u"entities/frozen_feet_medium.png");
    EXPECT_EQ(bat->swipeImage->depth, 1000.0f);
    EXPECT_EQ(bat->lastHitBeat, -1);
}

TEST_F(EnemyDefinitionsTest, MissingVariantGivesDefaults) {
    useEnemies(uR"(<bat type="1" id="7"><stats health="3"/></bat><bat type="2" id="8"/>)");
    // Variants 1 and 2 exist but 3 does not. The request does not fall back to a neighbouring
    // variant, whose id would be 7 or 8, but gives an enemy with plain defaults.
    Ref<Bat> bat = filled(u"bat", 3);
    EXPECT_EQ(bat->typeId, 0);
    EXPECT_EQ(bat->health, 1);
    EXPECT_EQ(bat->sprite->imageName, u"");
}

struct TweenCase {
    const char16_t* tweens;
    std::tuple<int32_t, int32_t, int32_t, int32_t> kinds;  // move, move shadow, hit, hit shadow
};

TEST_F(EnemyDefinitionsTest, TweensElement) {
    // The mere presence of the element changes the defaults from 1, 2, 5, 6 to 3 throughout, and
    // the attributes then override single slots. In the third row moveShadow gives 2 and hitShadow
    // gives 6, while the two attributes left out stay at 3.
    const TweenCase cases[] = {
        {u"<tweens/>", {3, 3, 3, 3}},
        {uR"(<tweens move="jump"/>)", {1, 3, 3, 3}},
        {uR"(<tweens hitShadow="none" moveShadow="x"/>)", {3, 2, 3, 6}},
        {u"", {1, 2, 5, 6}},
    };
    for (const auto& c : cases) {
        useEnemies(u"<bat type=\"1\">" + std::u16string(c.tweens) + u"</bat>");
        Ref<Bat> bat = filled(u"bat", 1);
        EXPECT_EQ(std::make_tuple(bat->moveTween, bat->moveShadowTween, bat->hitTween, bat->hitShadowTween),
                  c.kinds)
            << toUtf8(c.tweens);
    }
}

TEST_F(EnemyDefinitionsTest, BouncerIsTheOnlyDraw) {
    useEnemies(uR"(<bat type="1"><bouncer steps="4" min="-1" max="2.5"/></bat>)");
    DrawRecorder draws;
    Ref<Bat> bat = filled(u"bat", 1);
    // With steps at 4, the first draw runs from -4 to 3, that is, from minus steps to steps less
    // one; the second picks 0 or 1.
    EXPECT_EQ(draws.ranges(), (Ranges{{-4, 3}, {0, 1}}));
    ASSERT_NE(bat->bouncer, nullptr);
    EXPECT_EQ(bat->bouncer->startValue, -1.0f);
    EXPECT_EQ(bat->bouncer->secondValue, 2.5f);
    // This value is not in the element, so it shows the default.
    EXPECT_EQ(bat->bouncer->thirdValue, 1.0f);
}

TEST_F(EnemyDefinitionsTest, SpriteShadowFramesAndFlags) {
    useEnemies(
        uR"(<skeleton type="2" id="3" friendlyName="Bones">
        <spritesheet xOff="-3" yOff="4" heartYOff="9" storedZOff="6" flipXOff="2" autoFlip="false">s.png</spritesheet>
        <shadow xOff="1" yOff="-1">shadow.png</shadow>
        <stats movement="seekWithDiagonals" beatsPerMove="2"/>
        <optionalStats miniboss="true" massive="1" bounceOnMovementFail="false"/>
        <particle hit="blood"/>
        <frame inSheet="3" inAnim="2" onFraction="0.5"/>
        <frame inSheet="4" inAnim="2" animType="tell"/>
        <frame inSheet="5" inAnim="2" animType="tell"/>
        <frame inSheet="6" animType="dance"/>
    </skeleton>)");
    Ref<Bat> enemy = filled(u"skeleton", 2);
    EXPECT_EQ(enemy->friendlyName, u"Bones");
    EXPECT_EQ(enemy->sprite->imageName, u"s.png");
    EXPECT_EQ(enemy->sprite->flipOffset, 2);
    // storedZOff ends up as the depth of the sprite.
    EXPECT_EQ(enemy->sprite->depth, 6.0f);
    EXPECT_EQ(std::make_pair(enemy->spriteXOffset, enemy->spriteYOffset), std::make_pair(-3.0f, 4.0f));
    EXPECT_EQ(enemy->heartYOffset, 9);
    EXPECT_FALSE(enemy->autoFlip);
    EXPECT_EQ(enemy->shadowImageName, u"shadow.png");
    ASSERT_NE(enemy->shadowSprite, nullptr);
    EXPECT_EQ(std::make_pair(enemy->shadowXOffset, enemy->shadowYOffset), std::make_pair(1, -1));
    EXPECT_EQ(enemy->movementType, kMoveSeekWithDiagonals);
    EXPECT_TRUE(enemy->miniboss && enemy->massive);
    EXPECT_FALSE(enemy->bounceOnMovementFail);
    // This miniboss, which is also massive, gets the large image; the plain bat above got the
    // medium one.
    EXPECT_EQ(enemy->frozenFeetImage->imageName, u"entities/frozen_feet_large.png");
    EXPECT_EQ(enemy->hitParticleName, u"blood");
    EXPECT_TRUE(enemy->isLightSource);
    // The flag and the entry in the level's light list must go together.
    EXPECT_TRUE(levelLists().lights.Contains(enemy.get()));
    // Both frame numbers count from 1 in the XML and from 0 in the tables: inSheet 3, inAnim 2 is
    // stored as frame 2 under key 1. The size of 1 also shows that the frame with the unknown type
    // "dance" was not added here.
    ASSERT_EQ(enemy->animations[kAnimNormal].size(), 1u);
    EXPECT_EQ(enemy->animations[kAnimNormal].at(1).frame, 2);
    EXPECT_EQ(enemy->animations[kAnimNormal].at(1).onFraction, 0.5f);
    EXPECT_EQ(enemy->animations[kAnimNormal].at(1).offFraction, 1.0f);
    // Two tell frames claim the same key. The later one, inSheet 5, wins and is stored as 4.
    EXPECT_EQ(enemy->animations[kAnimTell].at(1).frame, 4);
    for (int kind : {kAnimNormal2, kAnimNormal3, kAnimBlink, kAnimTellBlink})
        EXPECT_TRUE(enemy->animations[static_cast<size_t>(kind)].empty());
}

TEST_F(EnemyDefinitionsTest, EveryEnemyStartsFromItsOwnCopyOfTheSprites) {
    useEnemies(
        uR"(<skeleton type="1"><spritesheet flipXOff="2" storedZOff="6">s.png</spritesheet><shadow>sh.png</shadow></skeleton>
        <skeleton type="2"><spritesheet>plain.png</spritesheet></skeleton>)");
    Ref<Bat> first = filled(u"skeleton", 1);
    // These changes are made to the first enemy after it was filled. If the sprites were shared
    // with the cached definition or with the next enemy, the second fill would show 50, 9 and 0.5
    // instead of 6, 2 and 1.
    first->sprite->depth = 50.0f;
    first->sprite->flipOffset = 9;
    first->shadowSprite->alpha = 0.5f;
    Ref<Bat> second = filled(u"skeleton", 1);
    ASSERT_NE(second->sprite, first->sprite);
    ASSERT_NE(second->shadowSprite, first->shadowSprite);
    EXPECT_EQ(std::make_tuple(second->sprite->imageName, second->sprite->depth, second->sprite->flipOffset),
              std::make_tuple(std::u16string_view(u"s.png"), 6.0f, 2));
    EXPECT_FALSE(second->sprite->depthFlag);
    EXPECT_EQ(std::make_pair(second->shadowSprite->imageName, second->shadowSprite->alpha),
              std::make_pair(std::u16string_view(u"sh.png"), 1.0f));
    // The variant without a shadow element must not pick up the shadow of variant 1, which was
    // filled just before.
    Ref<Bat> unshadowed = filled(u"skeleton", 2);
    EXPECT_EQ(unshadowed->sprite->imageName, u"plain.png");
    EXPECT_EQ(unshadowed->shadowSprite, nullptr);
}

TEST_F(EnemyDefinitionsTest, FrameNumbersWrapAtTheInt32Edge) {
    // inSheet is the lowest int32 value, and taking 1 from it wraps to INT32_MAX. inAnim lies far
    // below the range, is held at that same lowest value when read, and wraps to the same key.
    useEnemies(uR"(<bat type="1"><frame inSheet="-2147483648" inAnim="-99999999999"/></bat>)");
    Ref<Bat> bat = filled(u"bat", 1);
    ASSERT_EQ(bat->animations[kAnimNormal].count(INT32_MAX), 1u);
    EXPECT_EQ(bat->animations[kAnimNormal].at(INT32_MAX).frame, INT32_MAX);
}

TEST_F(EnemyDefinitionsTest, MysteryModeChangesOnlyImages) {
    useEnemies(uR"(<bat type="1"><spritesheet xOff="5">bat.png</spritesheet><stats health="4"/></bat>)");
    enemyDataStatics().mysteryMode = true;
    Ref<Bat> bat = filled(u"bat", 1);
    EXPECT_EQ(bat->sprite->imageName, u"entities/mystery_enemy.png");
    EXPECT_TRUE(bat->mysteryImage);
    // The offset of 5 belongs to the replaced image, so it is dropped with it; stats such as
    // health are still read.
    EXPECT_EQ(bat->spriteXOffset, 0.0f);
    EXPECT_EQ(bat->health, 4);
}

TEST_F(EnemyDefinitionsTest, NamesByTypeId) {
    useEnemies(uR"(<bat type="1" id="7"/><green_slime type="1" id="9" friendlyName="green slime"/>)");
    EXPECT_EQ(GetEnemyFriendlyName(7), u"bat");
    EXPECT_EQ(GetEnemyFriendlyName(9), u"green slime");
    // An id that no element carries gives a fixed text, not an empty name.
    EXPECT_EQ(GetEnemyFriendlyName(5), u"Unknown Enemy");
    EXPECT_EQ(GetEnemyDisplayName(9), u"GREEN SLIME");
    EXPECT_EQ(LocalizeEnemyName(u"green slime"), u"GREEN SLIME");
    EXPECT_EQ(LocalizeEnemyName(u""), u"");
    EXPECT_EQ(LocalizeEnemyName(u"\u00e9t\u00e9"), u"\u00e9T\u00e9");  // the library's table: ASCII only
}

// Draws of LoadEnemyData by element, from a known seed, and what they write.
struct RandomizerCase {
    const char16_t* element;
    Ranges ranges;
};

TEST_F(EnemyDefinitionsTest, RandomizerDrawsPerElement) {
    // A crate is left out of the randomizing and makes no draws. The mummy lacks the (1, 9) draw
    // that the bat has. An element without stats draws just as one with empty stats does.
    const RandomizerCase cases[] = {
        {uR"(<crate type="1"><stats health="9"/></crate>)", {}},
        {uR"(<mummy type="1"><stats/></mummy>)", {{0, 99}, {0, 99}, {0, 19}, {0, 99}, {0, 9}}},
        {uR"(<bat type="1"><stats/></bat>)", {{0, 99}, {1, 9}, {0, 99}, {0, 19}, {0, 99}, {0, 9}}},
        {uR"(<nostats type="1"/>)", {{0, 99}, {1, 9}, {0, 99}, {0, 19}, {0, 99}, {0, 9}}},
    };
    for (const auto& c : cases) {
        useEnemies(c.element);
        test::RandomStateGuard guard(1, -1);  // first draw of (0, 99) is 1: beats per move 1, no health draw
        DrawRecorder draws;
        LoadEnemyData();
        EXPECT_EQ(draws.ranges(), c.ranges) << toUtf8(c.element);
    }
}

TEST_F(EnemyDefinitionsTest, RandomizerBeatsPerMoveByName) {
    // Seed 1 makes the first (0, 99) draw small: pawn adds 30 (beats 2, health drawn), yeti gets 2.
    for (const auto& [element, beats, draws] : {std::make_tuple(u"<pawn type=\"1\"><stats/></pawn>", 2, 7u),
                                                std::make_tuple(u"<yeti type=\"1\"><stats/></yeti>", 2, 7u),
                                                std::make_tuple(u"<bat type=\"1\"><stats/></bat>", 1, 6u)}) {
        useEnemies(element);
        test::RandomStateGuard guard(1, -1);
        DrawRecorder recorder;
        LoadEnemyData();
        // The expected beats hold just for a small first draw, so the test stops here if the seed
        // ever gives another one.
        ASSERT_LT(recorder.draws()[0].result, 30);
        // Each document holds a single enemy, so the first child of the copy is the element under
        // test.
        XMLNode* stats = enemyDataStatics().randomizedEnemies->GetFirstChild()->GetChild(u"stats");
        EXPECT_EQ(stats->GetAttributeInt(u"beatsPerMove"), beats) << toUtf8(element);
        EXPECT_EQ(recorder.draws().size(), draws) << toUtf8(element);
        // One beat per move comes with a fixed health of 1. The other two elements get 2 beats,
        // and their health takes the seventh draw.
        if (beats == 1) {
            EXPECT_EQ(stats->GetAttributeInt(u"health"), 1);
        }
    }
}

TEST_F(EnemyDefinitionsTest, RandomizedCopyIsReadInRandomizerModeOnly) {
    useEnemies(
        uR"(<bat type="1"><stats health="3" beatsPerMove="1"/></bat><crate type="1"><stats health="9"/></crate>)");
    LoadEnemyData();
    XMLNode* copy = enemyDataStatics().randomizedEnemies.get();
    ASSERT_NE(copy, nullptr);
    // A marker written by hand into the copy shows which document a fill has read, whatever
    // numbers the randomizer chose.
    copy->GetChild(u"bat")->GetChild(u"stats")->SetAttributeInt(u"health", 42);
    EXPECT_EQ(filled(u"bat", 1)->health, 3);
    // The bat was filled just before with the mode off, so the switch must also get past the
    // cached definition with health 3.
    enemyDataStatics().randomizerMode = true;
    EXPECT_EQ(filled(u"bat", 1)->health, 42);
    // Crates are not randomized, so the copy still has the 9 of the original.
    EXPECT_EQ(filled(u"crate", 1)->health, 9);
    // The original document must not change when the copy is edited.
    EXPECT_EQ(gameDataDocument()->GetChildAtPath(u"enemies/bat/stats")->GetAttributeInt(u"health"), 3);
}

TEST_F(EnemyDefinitionsTest, ElementWithoutStatsLeavesTheNullNodeClean) {
    useEnemies(uR"(<ghost type="1"/>)");
    LoadEnemyData();
    XMLDoc& copy = *enemyDataStatics().randomizedEnemies;
    // Asking for a missing child gives the document's shared null node. If the randomizer wrote
    // its values there, every missing element would seem to have them, so it has to create real
    // stats elements first, as the next check shows for optionalStats.
    EXPECT_TRUE(copy.NullNode()->Attributes().empty());
    EXPECT_TRUE(copy.GetChild(u"ghost")->GetChild(u"optionalStats")->IsValid());
    enemyDataStatics().randomizerMode = true;
    Ref<Bat> ghost = filled(u"ghost", 1);
    EXPECT_EQ(std::make_tuple(ghost->health, ghost->beatsPerMove, ghost->coinsToDrop),
              std::make_tuple(1, 1, 1));
}

TEST_F(EnemyDefinitionsTest, NoGameDataMeansNoCopyAndNoDraws) {
    DrawRecorder draws;
    // No document has been loaded in this test; the call must return without building a copy or
    // using random numbers.
    LoadEnemyData();
    EXPECT_EQ(enemyDataStatics().randomizedEnemies, nullptr);
    EXPECT_TRUE(draws.draws().empty());
}

// One row of the comparison below: where a value stands in the XML, what it is when absent, and
// which Enemy member receives it. A new field can be covered by adding a row, with no change to
// the loop.
struct IntField {
    const char16_t* child;
    const char16_t* attribute;
    int32_t fallback;
    int32_t Enemy::*member;
};
struct BoolField {
    const char16_t* child;
    const char16_t* attribute;
    bool fallback;
    bool Enemy::*member;
};

// Every enemy the floor tests make, filled twice (read, then from the cache), against the
// fields read straight from its element.
TEST_F(EnemyDefinitionsTest, EveryFixtureEnemyMatchesItsElement) {
    XMLError error;
    gameDataDocument() = ParseXML(widen(test::GameDataFixtureText()), &error, kXMLTidyText);
    ASSERT_TRUE(gameDataDocument()) << toUtf8(error.ToString());
    const IntField ints[] = {
        {u"stats", u"beatsPerMove", 1, &Enemy::beatsPerMove},
        {u"stats", u"coinsToDrop", 1, &Enemy::coinsToDrop},
        {u"stats", u"damagePerHit", 1, &Enemy::damagePerHit},
        {u"stats", u"priority", 0, &Enemy::priority},
        {u"stats", u"health", 1, &Enemy::health},
        {u"spritesheet", u"heartXOff", 0, &Enemy::heartXOffset},
        {u"spritesheet", u"heartYOff", -2, &Enemy::heartYOffset},
        {u"spritesheet", u"storedZOff", 0, &Enemy::storedZOffset},
        {u"shadow", u"xOff", 0, &Enemy::shadowXOffset},
        {u"shadow", u"yOff", 0, &Enemy::shadowYOffset},
    };
    // All flags default to false except bounceOnMovementFail and autoFlip, which an element has to
    // switch off explicitly.
    const BoolField bools[] = {
        {u"optionalStats", u"floating", false, &Enemy::floating},
        {u"optionalStats", u"massive", false, &Enemy::massive},
        {u"optionalStats", u"ignoreLiquids", false, &Enemy::ignoreLiquids},
        {u"optionalStats", u"miniboss", false, &Enemy::miniboss},
        {u"optionalStats", u"boss", false, &Enemy::boss},
        {u"optionalStats", u"ignoreWalls", false, &Enemy::ignoreWalls},
        {u"optionalStats", u"isMonkeyLike", false, &Enemy::isMonkeyLike},
        {u"optionalStats", u"bounceOnMovementFail", true, &Enemy::bounceOnMovementFail},
        {u"spritesheet", u"autoFlip", true, &Enemy::autoFlip},
        {u"spritesheet", u"flipX", false, &Enemy::flipX},
    };
    const Ref<XMLNode::NodeList> elements = gameDataDocument()->GetChild(u"enemies")->GetChildElements();
    int32_t checked = 0;
    for (XMLNode* element : *elements) {
        const String name = element->GetName();
        const int32_t level = element->GetAttributeInt(u"type", 1);
        if (GetEnemyXMLNode(name, level) != element) continue;  // an earlier twin answers
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(toUtf8(name) + " " + std::to_string(level) + " pass " + std::to_string(pass));
            const Ref<Bat> enemy = filled(name.c_str(), level);
            EXPECT_EQ(enemy->typeId, element->GetAttributeInt(u"id", 0));
            EXPECT_EQ(enemy->friendlyName, element->GetAttribute(u"friendlyName", name));
            EXPECT_EQ(enemy->sprite->imageName, element->GetChild(u"spritesheet")->GetValue());
            EXPECT_EQ(enemy->shadowImageName, element->GetChild(u"shadow")->GetValue());
            EXPECT_EQ(enemy->hitParticleName, element->GetChild(u"particle")->GetAttribute(u"hit"));
            // A missing child can still be asked for values and just reports that it is not valid,
            // so these lines need no null checks.
            EXPECT_EQ(enemy->bouncer != nullptr, element->GetChild(u"bouncer")->IsValid());
            for (const IntField& field : ints)
                EXPECT_EQ((*enemy).*field.member,
                          element->GetChild(field.child)->GetAttributeInt(field.attribute, field.fallback))
                    << toUtf8(field.attribute);
            for (const BoolField& field : bools)
                EXPECT_EQ((*enemy).*field.member,
                          element->GetChild(field.child)->GetAttributeBool(field.attribute, field.fallback))
                    << toUtf8(field.attribute);
            size_t frames = 0;
            for (const auto& table : enemy->animations) frames += table.size();
            // Just emptiness is compared, not the count: frames with the same key replace each
            // other and unknown types are dropped, so the tables can hold fewer entries than there
            // are elements.
            EXPECT_EQ(frames == 0, element->GetChildren(u"frame")->empty());
        }
        ++checked;
    }
    // Keeps the test from passing without having compared much, for example if the fixture text
    // lost its enemies.
    EXPECT_GT(checked, 20);
}

TEST_F(EnemyDefinitionsTest, NewGameDataReplacesTheDefinitions) {
    useEnemies(uR"(<bat type="1" id="7"><stats health="3"/></bat>)");
    EXPECT_EQ(filled(u"bat", 1)->health, 3);
    // Name, level and id are the same as before, and just the document is new. A cache that looked
    // at the name and level alone would still answer 3.
    useEnemies(uR"(<bat type="1" id="7"><stats health="5"/></bat>)");
    EXPECT_EQ(filled(u"bat", 1)->health, 5);
    gameDataDocument().reset();
    // With no document the fill falls back to the default health of 1 and does not reuse the last
    // definition.
    EXPECT_EQ(filled(u"bat", 1)->health, 1);
}

// The names an enemy keeps outlive the text it was asked by and the definitions it was filled from.
TEST_F(EnemyDefinitionsTest, NamesOutliveTheRequestAndTheDefinitions) {
    useEnemies(uR"(<green_slime type="1" friendlyName="Green Slime of the Deep"/>)");
    Ref<Bat> enemy = New<Bat>();
    enemy->Enemy::New();
    {
        String asked = u"green_slime";
        InitEnemyFromXML(*enemy, 0, 0, 1, asked);
        // Overwrites the text the enemy was asked by. Had the enemy kept a view of it, its name
        // would now read as a row of x.
        asked.assign(asked.size(), u'x');
    }
    useEnemies(uR"(<bat type="1"/>)");
    // Filling from the new document makes the cache give up the old definitions, so the names
    // checked below must be the enemy's own or kept elsewhere.
    filled(u"bat", 1);
    EXPECT_EQ(enemy->name, u"green_slime");
    EXPECT_EQ(enemy->friendlyName, u"Green Slime of the Deep");
}

TEST_F(EnemyDefinitionsTest, EachRandomisedCopyIsReadAfresh) {
    useEnemies(uR"(<bat type="1"><stats health="3"/></bat>)");
    enemyDataStatics().randomizerMode = true;
    for (int32_t health : {42, 43}) {
        // Each call builds a new copy. The second pass would still see 42 if definitions from the
        // first copy stayed in the cache.
        LoadEnemyData();
        enemyDataStatics()
            .randomizedEnemies->GetChildAtPath(u"bat/stats")
            ->SetAttributeInt(u"health", health);
        EXPECT_EQ(filled(u"bat", 1)->health, health);
    }
}

TEST_F(EnemyDefinitionsTest, EveryFillDrawsItsBouncer) {
    useEnemies(uR"(<bat type="1"><bouncer steps="4"/></bat>)");
    for (int fill = 0; fill < 2; ++fill) {
        // A new recorder per pass counts the draws of that fill alone. The second fill takes its
        // definition from the cache but must still draw, because the bouncer belongs to the enemy
        // and not to the definition.
        DrawRecorder draws;
        filled(u"bat", 1);
        EXPECT_EQ(draws.ranges(), (Ranges{{-4, 3}, {0, 1}})) << "fill " << fill;
    }
}

}  // namespace
}  // namespace ossar
