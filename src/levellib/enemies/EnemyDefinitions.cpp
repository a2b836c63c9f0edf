#include "levellib/enemies/EnemyDefinitions.h"

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/EnemyNames.h"
#include "levellib/game/GameData.h"
#include "levellib/items/PlayerQueries.h"

namespace ossar {

EnemyDataStatics& enemyDataStatics() {
    static EnemyDataStatics statics;
    return statics;
}

namespace {
XMLNode* gameDataRoot() {
    const Ref<XMLDoc>& doc = gameDataDocument();
    return doc ? static_cast<XMLNode*>(doc.get()) : DetachedNullNode();
}

String typeQuery(int32_t level) { return u"type=" + fromInt(level); }

int32_t minusOne(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) - 1u); }

int32_t animationKind(const String& name) {
    static const char16_t* const kNames[kAnimationKinds] = {u"normal", u"normal2", u"normal3",
                                                            u"blink",  u"tell",    u"tellBlink"};
    for (int32_t kind = 0; kind < kAnimationKinds; ++kind)
        if (name == kNames[kind]) return kind;
    return -1;
}

int32_t movementType(const String& name) {
    if (name == u"random") return kMoveRandom;
    if (name == u"basicSeek") return kMoveBasicSeek;
    if (name == u"basicSeekNoTraps") return kMoveBasicSeekNoTraps;
    if (name == u"seekWithDiagonals") return kMoveSeekWithDiagonals;
    if (name == u"randomWithDiagonals") return kMoveRandomWithDiagonals;
    return kMoveCustom;
}

void readStats(Enemy& enemy, XMLNode* element) {
    XMLNode* stats = element->GetChild(u"stats");
    enemy.beatsPerMove = stats->GetAttributeInt(u"beatsPerMove", 1);
    enemy.coinsToDrop = stats->GetAttributeInt(u"coinsToDrop", 1);
    enemy.damagePerHit = stats->GetAttributeInt(u"damagePerHit", 1);
    enemy.priority = stats->GetAttributeInt(u"priority", 0);
    enemy.health = stats->GetAttributeInt(u"health", 1);
    XMLNode* optional = element->GetChild(u"optionalStats");
    enemy.floating = optional->GetAttributeBool(u"floating", false);
    enemy.massive = optional->GetAttributeBool(u"massive", false);
    enemy.ignoreLiquids = optional->GetAttributeBool(u"ignoreLiquids", false);
    enemy.miniboss = optional->GetAttributeBool(u"miniboss", false);
    enemy.boss = optional->GetAttributeBool(u"boss", false);
    enemy.ignoreWalls = optional->GetAttributeBool(u"ignoreWalls", false);
    enemy.isMonkeyLike = optional->GetAttributeBool(u"isMonkeyLike", false);
}

void readFrames(Enemy& enemy, XMLNode* element) {
    for (auto& table : enemy.animations) table.clear();
    const Ref<XMLNode::NodeList> frames = element->GetChildren(u"frame");
    for (XMLNode* frame : *frames) {
        BeatAnimationData data;
        data.frame = minusOne(frame->GetAttributeInt(u"inSheet", 1));
        data.onFraction = frame->GetAttributeFloat(u"onFraction", 1.0f);
        data.offFraction = frame->GetAttributeFloat(u"offFraction", 1.0f);
        data.singleFrame = frame->GetAttributeBool(u"singleFrame", false);
        const int32_t kind = animationKind(frame->GetAttribute(u"animType", u"normal"));
        if (kind < 0) continue;
        enemy.animations[static_cast<size_t>(kind)][minusOne(frame->GetAttributeInt(u"inAnim", 1))] = data;
    }
}

void readBouncerAndTweens(Enemy& enemy, XMLNode* element) {
    XMLNode* bouncer = element->GetChild(u"bouncer");
    if (bouncer->IsValid()) {
        enemy.bouncer = New<Bouncer>();
        enemy.bouncer->New(bouncer->GetAttributeFloat(u"min", 1.0f), bouncer->GetAttributeFloat(u"max", 1.0f),
                           bouncer->GetAttributeFloat(u"power", 1.0f),
                           bouncer->GetAttributeInt(u"steps", 10));
    }
    XMLNode* tweens = element->GetChild(u"tweens");
    if (tweens->IsValid()) {
        auto slide = [tweens](const char16_t* name) {
            return tweens->GetAttribute(name, u"slide") == u"slide";
        };
        if (slide(u"move")) enemy.moveTween = 3;
        if (slide(u"moveShadow")) enemy.moveShadowTween = 3;
        if (slide(u"hit")) enemy.hitTween = 3;
        if (slide(u"hitShadow")) enemy.hitShadowTween = 3;
    }
}

Ref<Sprite> spriteAtDepth(const char16_t* name, float depth) {
    Ref<Sprite> sprite = Sprite::New(name);
    sprite->SetDepth(depth);
    return sprite;
}
}  // namespace

XMLNode* GetEnemyXMLNode(const String& name, int32_t level) {
    const EnemyDataStatics& statics = enemyDataStatics();
    if (statics.randomizerMode && statics.randomizedEnemies)
        return statics.randomizedEnemies->GetChildMatching(name, typeQuery(level));
    return gameDataRoot()->GetChildAtPathMatching(u"enemies/" + name, typeQuery(level));
}

void LoadSpriteData(Enemy& enemy, XMLNode* element) {
    XMLNode* sheet = element->GetChild(u"spritesheet");
    const String imageName = sheet->GetValue();
    sheet->GetAttributeInt(u"frameW", 0);
    sheet->GetAttributeInt(u"frameH", 0);
    if (enemyDataStatics().mysteryMode && !enemy.ExemptFromMysteryMode()) {
        enemy.sprite = Sprite::New(u"entities/mystery_enemy.png");
        enemy.shadowSprite = Sprite::New(u"entities/TEMP_shadow_standard.png");
        enemy.mysteryImage = true;
    } else {
        sheet->GetAttributeInt(u"numFrames", 1);
        enemy.sprite = Sprite::New(imageName);
        enemy.sprite->flipOffset = sheet->GetAttributeInt(u"flipXOff", 0);
        enemy.spriteXOffset = static_cast<float>(sheet->GetAttributeInt(u"xOff", 0));
        enemy.spriteYOffset = static_cast<float>(sheet->GetAttributeInt(u"yOff", 0));
        enemy.heartXOffset = sheet->GetAttributeInt(u"heartXOff", 0);
        enemy.heartYOffset = sheet->GetAttributeInt(u"heartYOff", -2);
        enemy.storedZOffset = sheet->GetAttributeInt(u"storedZOff", 0);
        enemy.sprite->depth = static_cast<float>(enemy.storedZOffset);
        sheet->GetAttributeFloat(u"scale", 1.0f);
        enemy.autoFlip = sheet->GetAttributeBool(u"autoFlip", true);
        enemy.flipX = sheet->GetAttributeBool(u"flipX", false);
        XMLNode* shadow = element->GetChild(u"shadow");
        enemy.shadowImageName = shadow->GetValue();
        if (!enemy.shadowImageName.empty()) enemy.shadowSprite = Sprite::New(enemy.shadowImageName);
        enemy.shadowXOffset = shadow->GetAttributeInt(u"xOff", 0);
        enemy.shadowYOffset = shadow->GetAttributeInt(u"yOff", 0);
    }
    enemy.bounceOnMovementFail =
        element->GetChild(u"optionalStats")->GetAttributeBool(u"bounceOnMovementFail", true);
}

void InitEnemyFromXML(Enemy& enemy, int32_t x, int32_t y, int32_t level, const String& name, const String&,
                      int32_t, int32_t) {
    enemy.x = x;
    enemy.y = y;
    enemy.initialX = x;
    enemy.initialY = y;
    enemy.level = level;
    enemy.name = name;
    enemy.fourInts.fill(-1);
    enemy.fourStrings.fill(String());
    XMLNode* element = GetEnemyXMLNode(name, level);
    if (!element->IsValid()) {
        const String line = u"ERROR: No enemy with name '" + name + u"'";
        (void)line;
    }
    enemy.typeId = element->GetAttributeInt(u"id", 0);
    enemy.friendlyName = element->GetAttribute(u"friendlyName", name);
    LoadSpriteData(enemy, element);
    readStats(enemy, element);
    enemy.frozenFeetImage =
        Sprite::New(enemy.massive ? u"entities/frozen_feet_large.png" : u"entities/frozen_feet_medium.png");
    enemy.hitParticleName = element->GetChild(u"particle")->GetAttribute(u"hit", String());
    readFrames(enemy, element);
    readBouncerAndTweens(enemy, element);
    enemy.movementType = movementType(element->GetChild(u"stats")->GetAttribute(u"movement", u"custom"));
    enemy.swipeImage = spriteAtDepth(u"swipes/swipe_enemy.png", 1000.0f);
    enemy.jumpDustImage = spriteAtDepth(u"particles/jump_dirt.png", -940.0f);
    enemy.lastHitBeat = -1;
    EnemyDataStatics& statics = enemyDataStatics();
    if (!statics.heartImagesMade) {
        Sprite::New(u"gui/TEMP_heart_small.png");
        Sprite::New(u"gui/TEMP_heart_empty_small.png");
        statics.heartImagesMade = true;
    }
    if (enemy.miniboss) enemy.MakeLightSource(0.01f, 0.02f, 0.02f);
    if (enemy.isMonkeyLike && HoldsMonkeyPaw()) enemy.pawMark = true;
    const String line = u"Placed " + element->GetAttribute(u"displayName", enemy.friendlyName) + u" at " +
                        Point(x, y).ToString();
    (void)line;
}

bool HoldsMonkeyPaw() { return playerQueries().AnyPlayerHasItem(u"misc_monkey_paw"); }

String GetEnemyFriendlyName(int32_t id) {
    XMLNode* enemies = gameDataRoot()->GetChildAtPath(u"enemies");
    const auto matching = enemies->GetChildrenMatching(u"", u"id=" + fromInt(id));
    if (matching->empty()) return u"Unknown Enemy";
    XMLNode* first = matching->front();
    return first->GetAttribute(u"friendlyName", first->GetName());
}

String GetEnemyDisplayName(int32_t id) { return LocalizeEnemyName(toUpper(GetEnemyFriendlyName(id))); }

}  // namespace ossar
