/*
 * Turns enemy elements of the XML data into filled Enemy objects. InitEnemyFromXML sets the
 * position and name, gets the cached definition for the name and level, and copies sprites, stats,
 * animations and tweens from it, in an order where later steps read fields set by earlier ones.
 * The source is either the randomised copy or the game data, chosen by flags in one shared statics
 * object. The look-ups of names by id go to the game data in both cases.
 */
#include "levellib/enemies/EnemyDefinitions.h"

#include <cstddef>

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/EnemyNames.h"
#include "levellib/game/GameData.h"
#include "levellib/items/PlayerQueries.h"

namespace ossar {

EnemyDataStatics& enemyDataStatics() {
    // Made on the first call, together with the shared images, and kept from then on.
    static EnemyDataStatics statics;
    return statics;
}

namespace {
XMLNode* gameDataRoot() {
    const Ref<XMLDoc>& doc = gameDataDocument();
    // The null node lets callers chain look-ups without testing for a missing document.
    return doc ? static_cast<XMLNode*>(doc.get()) : DetachedNullNode();
}

String typeQuery(int32_t level) { return u"type=" + fromInt(level); }

// The document the definitions come from: the randomised copy while it is in use.
const Ref<XMLDoc>& definitionSource() {
    const EnemyDataStatics& statics = enemyDataStatics();
    // This test must match the one in GetEnemyXMLNode: the cache is keyed by the document returned
    // here, while the element is read from the one chosen there.
    if (statics.randomizerMode && statics.randomizedEnemies) return statics.randomizedEnemies;
    return gameDataDocument();
}

void applyStats(Enemy& enemy, const EnemyDefinition& definition) {
    enemy.beatsPerMove = definition.beatsPerMove;
    enemy.coinsToDrop = definition.coinsToDrop;
    enemy.damagePerHit = definition.damagePerHit;
    enemy.priority = definition.priority;
    enemy.health = definition.health;
    enemy.floating = definition.floating;
    enemy.massive = definition.massive;
    enemy.ignoreLiquids = definition.ignoreLiquids;
    enemy.miniboss = definition.miniboss;
    enemy.boss = definition.boss;
    enemy.ignoreWalls = definition.ignoreWalls;
    enemy.isMonkeyLike = definition.isMonkeyLike;
}

void applyBouncerAndTweens(Enemy& enemy, const EnemyDefinition& definition) {
    if (definition.bouncer) {
        const BouncerSettings& settings = *definition.bouncer;
        enemy.bouncer = New<Bouncer>();
        enemy.bouncer->New(settings.min, settings.max, settings.power, settings.steps);
    }
    if (definition.slides[0]) enemy.moveTween = 3;
    if (definition.slides[1]) enemy.moveShadowTween = 3;
    if (definition.slides[2]) enemy.hitTween = 3;
    if (definition.slides[3]) enemy.hitShadowTween = 3;
}

// A literal's sprite keeps the literal itself as its name (no look-up of the stored names).
template <std::size_t N>
Ref<Sprite> spriteAtDepth(const char16_t (&name)[N], float depth) {
    Ref<Sprite> sprite = Sprite::New(name);
    sprite->SetDepth(depth);
    return sprite;
}
}  // namespace

SharedEnemyImages::SharedEnemyImages()
    : frozenFeetLarge(Sprite::New(u"entities/frozen_feet_large.png")),
      frozenFeetMedium(Sprite::New(u"entities/frozen_feet_medium.png")),
      swipe(spriteAtDepth(u"swipes/swipe_enemy.png", 1000.0f)),
      jumpDust(spriteAtDepth(u"particles/jump_dirt.png", -940.0f)) {}

XMLNode* GetEnemyXMLNode(const String& name, int32_t level) {
    const EnemyDataStatics& statics = enemyDataStatics();
    // The copy has the enemies as its direct children, while the game data keeps them under
    // `enemies`. For level 2 both searches use type=2.
    if (statics.randomizerMode && statics.randomizedEnemies)
        return statics.randomizedEnemies->GetChildMatching(name, typeQuery(level));
    return gameDataRoot()->GetChildAtPathMatching(u"enemies/" + name, typeQuery(level));
}

const EnemyDefinition& GetEnemyDefinition(std::u16string_view name, int32_t level) {
    // Captured by reference: small enough for the reader to need no heap block.
    return enemyDataStatics().definitions.Get(definitionSource(), name, level, [&name, level] {
        // Runs inside Get and only on a miss, so the captured reference is still good and a hit
        // makes no String here.
        const String named(name);
        return ReadEnemyDefinition(GetEnemyXMLNode(named, level), named);
    });
}

void LoadSpriteData(Enemy& enemy, const EnemyDefinition& definition) {
    // The mystery branch leaves the offsets, flip settings and storedZOffset as the enemy already
    // had them; the stats still come from the definition.
    if (enemyDataStatics().mysteryMode && !enemy.ExemptFromMysteryMode()) {
        enemy.sprite = Sprite::New(u"entities/mystery_enemy.png");
        enemy.shadowSprite = Sprite::New(u"entities/TEMP_shadow_standard.png");
        enemy.mysteryImage = true;
    } else {
        enemy.sprite = New<Sprite>(*definition.sprite);
        enemy.spriteXOffset = static_cast<float>(definition.spriteXOffset);
        enemy.spriteYOffset = static_cast<float>(definition.spriteYOffset);
        enemy.heartXOffset = definition.heartXOffset;
        enemy.heartYOffset = definition.heartYOffset;
        enemy.storedZOffset = definition.storedZOffset;
        enemy.autoFlip = definition.autoFlip;
        enemy.flipX = definition.flipX;
        enemy.shadowImageName = definition.shadowImageName;
        // Without a shadow in the definition the enemy's shadowSprite is left as it was.
        if (definition.shadowSprite) enemy.shadowSprite = New<Sprite>(*definition.shadowSprite);
        enemy.shadowXOffset = definition.shadowXOffset;
        enemy.shadowYOffset = definition.shadowYOffset;
    }
    enemy.bounceOnMovementFail = definition.bounceOnMovementFail;
}

void InitEnemyFromXML(Enemy& enemy, int32_t x, int32_t y, int32_t level, std::u16string_view name,
                      std::u16string_view, int32_t, int32_t) {
    enemy.x = x;
    enemy.y = y;
    enemy.initialX = x;
    enemy.initialY = y;
    enemy.level = level;
    enemy.name = name;
    enemy.fourInts.fill(-1);
    enemy.fourStrings.fill(String());
    const EnemyDefinition& definition = GetEnemyDefinition(name, level);
    enemy.typeId = definition.typeId;
    enemy.friendlyName = definition.friendlyName;
    LoadSpriteData(enemy, definition);
    applyStats(enemy, definition);
    EnemyDataStatics& statics = enemyDataStatics();
    // Needs applyStats to have run, since massive is set there; the miniboss and isMonkeyLike
    // tests below depend on it too.
    enemy.frozenFeetImage = enemy.massive ? statics.images.frozenFeetLarge : statics.images.frozenFeetMedium;
    enemy.hitParticleName = definition.hitParticleName;
    enemy.animations = definition.animations;
    applyBouncerAndTweens(enemy, definition);
    enemy.movementType = definition.movementType;
    enemy.swipeImage = statics.images.swipe;
    enemy.jumpDustImage = statics.images.jumpDust;
    enemy.lastHitBeat = -1;
    // The two sprites are not kept; the flag limits their making to the first enemy filled.
    if (!statics.heartImagesMade) {
        Sprite::New(u"gui/TEMP_heart_small.png");
        Sprite::New(u"gui/TEMP_heart_empty_small.png");
        statics.heartImagesMade = true;
    }
    if (enemy.miniboss) enemy.MakeLightSource(0.01f, 0.02f, 0.02f);
    // The players are asked only for monkey-like enemies, and pawMark is otherwise left alone.
    if (enemy.isMonkeyLike && HoldsMonkeyPaw()) enemy.pawMark = true;
}

bool HoldsMonkeyPaw() { return playerQueries().AnyPlayerHasItem(u"misc_monkey_paw"); }

String GetEnemyFriendlyName(int32_t id) {
    XMLNode* enemies = gameDataRoot()->GetChildAtPath(u"enemies");
    const auto matching = enemies->GetChildrenMatching(u"", u"id=" + fromInt(id));
    if (matching->empty()) return u"Unknown Enemy";
    XMLNode* first = matching->front();
    // The element's own name stands in when it has no friendlyName attribute.
    return first->GetAttribute(u"friendlyName", first->GetName());
}

// Upper case comes before the localisation, so an unknown id is looked up as UNKNOWN ENEMY.
String GetEnemyDisplayName(int32_t id) { return LocalizeEnemyName(toUpper(GetEnemyFriendlyName(id))); }

}  // namespace ossar
