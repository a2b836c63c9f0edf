/*
 * Turns one enemy element of the XML data into an EnemyDefinition. ReadEnemyDefinition creates the
 * definition and passes it through four helpers, which fill in the look, the stats, the animation
 * frames, and the bouncer and slide settings. Missing attributes take the default given at the
 * read. Results of GetChild are used without a null test, so an absent child has to come back as a
 * usable node; the bouncer and tweens are checked with IsValid instead.
 */
#include "levellib/enemies/EnemyDefinition.h"

#include "levellib/runtime/InternedText.h"

namespace ossar {

namespace {
// Turns the one-based numbers of the XML into zero-based ones: 1 becomes 0. Unsigned arithmetic
// lets the smallest integer wrap instead of overflowing.
int32_t minusOne(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) - 1u); }

// The position in kNames is the AnimationKind value, so the names must stay in the order of that
// enum. An unknown name gives -1, which readFrames uses to skip the frame.
int32_t animationKind(const String& name) {
    static const char16_t* const kNames[kAnimationKinds] = {u"normal", u"normal2", u"normal3",
                                                            u"blink",  u"tell",    u"tellBlink"};
    for (int32_t kind = 0; kind < kAnimationKinds; ++kind)
        if (name == kNames[kind]) return kind;
    return -1;
}

// A name not listed here, including "custom" and a misspelt one, gives kMoveCustom without an
// error.
int32_t movementType(const String& name) {
    if (name == u"random") return kMoveRandom;
    if (name == u"basicSeek") return kMoveBasicSeek;
    if (name == u"basicSeekNoTraps") return kMoveBasicSeekNoTraps;
    if (name == u"seekWithDiagonals") return kMoveSeekWithDiagonals;
    if (name == u"randomWithDiagonals") return kMoveRandomWithDiagonals;
    return kMoveCustom;
}

void readLook(EnemyDefinition& definition, XMLNode* element) {
    XMLNode* sheet = element->GetChild(u"spritesheet");
    definition.flipOffset = sheet->GetAttributeInt(u"flipXOff", 0);
    definition.spriteXOffset = sheet->GetAttributeInt(u"xOff", 0);
    definition.spriteYOffset = sheet->GetAttributeInt(u"yOff", 0);
    definition.heartXOffset = sheet->GetAttributeInt(u"heartXOff", 0);
    // The one offset here whose default is not 0: without the attribute the hearts get -2.
    definition.heartYOffset = sheet->GetAttributeInt(u"heartYOff", -2);
    definition.storedZOffset = sheet->GetAttributeInt(u"storedZOff", 0);
    definition.autoFlip = sheet->GetAttributeBool(u"autoFlip", true);
    definition.flipX = sheet->GetAttributeBool(u"flipX", false);
    XMLNode* shadow = element->GetChild(u"shadow");
    // Interned because the name is kept as a view, which must not point into the temporary text
    // returned by the node.
    definition.shadowImageName = InternText(shadow->GetValue());
    definition.shadowXOffset = shadow->GetAttributeInt(u"xOff", 0);
    definition.shadowYOffset = shadow->GetAttributeInt(u"yOff", 0);
    Ref<Sprite> sprite = Sprite::New(sheet->GetValue());
    sprite->flipOffset = definition.flipOffset;
    sprite->depth = static_cast<float>(definition.storedZOffset);
    definition.sprite = sprite;
    // An empty name means no shadow, and the shadow sprite then stays unset.
    if (!definition.shadowImageName.empty())
        definition.shadowSprite = Sprite::New(definition.shadowImageName);
}

void readStats(EnemyDefinition& definition, XMLNode* element) {
    XMLNode* stats = element->GetChild(u"stats");
    definition.beatsPerMove = stats->GetAttributeInt(u"beatsPerMove", 1);
    definition.coinsToDrop = stats->GetAttributeInt(u"coinsToDrop", 1);
    definition.damagePerHit = stats->GetAttributeInt(u"damagePerHit", 1);
    definition.priority = stats->GetAttributeInt(u"priority", 0);
    definition.health = stats->GetAttributeInt(u"health", 1);
    // The text default "custom" is not among the known names, so a missing attribute ends as
    // kMoveCustom.
    definition.movementType = movementType(stats->GetAttribute(u"movement", u"custom"));
    XMLNode* optional = element->GetChild(u"optionalStats");
    definition.floating = optional->GetAttributeBool(u"floating", false);
    definition.massive = optional->GetAttributeBool(u"massive", false);
    definition.ignoreLiquids = optional->GetAttributeBool(u"ignoreLiquids", false);
    definition.miniboss = optional->GetAttributeBool(u"miniboss", false);
    definition.boss = optional->GetAttributeBool(u"boss", false);
    definition.ignoreWalls = optional->GetAttributeBool(u"ignoreWalls", false);
    definition.isMonkeyLike = optional->GetAttributeBool(u"isMonkeyLike", false);
    definition.bounceOnMovementFail = optional->GetAttributeBool(u"bounceOnMovementFail", true);
}

void readFrames(EnemyDefinition& definition, XMLNode* element) {
    const Ref<XMLNode::NodeList> frames = element->GetChildren(u"frame");
    for (XMLNode* frame : *frames) {
        BeatAnimationData data;
        data.frame = minusOne(frame->GetAttributeInt(u"inSheet", 1));
        data.onFraction = frame->GetAttributeFloat(u"onFraction", 1.0f);
        data.offFraction = frame->GetAttributeFloat(u"offFraction", 1.0f);
        data.singleFrame = frame->GetAttributeBool(u"singleFrame", false);
        const int32_t kind = animationKind(frame->GetAttribute(u"animType", u"normal"));
        // A frame of an unknown kind is dropped and the rest are still read. Without this check,
        // -1 would become a huge array index.
        if (kind < 0) continue;
        // The slot within the animation is the key, so inSheet 5 with inAnim 2 stores frame 4
        // under key 1. Two frames with the same kind and slot do not add up: the later one
        // replaces the earlier, and frames without inAnim share key 0.
        definition.animations[static_cast<size_t>(kind)][minusOne(frame->GetAttributeInt(u"inAnim", 1))] =
            data;
    }
}

void readBouncerAndTweens(EnemyDefinition& definition, XMLNode* element) {
    XMLNode* bouncer = element->GetChild(u"bouncer");
    // Without a bouncer element the definition keeps its initial bouncer value, rather than one
    // built from the defaults below.
    if (bouncer->IsValid())
        definition.bouncer = BouncerSettings{
            bouncer->GetAttributeFloat(u"min", 1.0f), bouncer->GetAttributeFloat(u"max", 1.0f),
            bouncer->GetAttributeFloat(u"power", 1.0f), bouncer->GetAttributeInt(u"steps", 10)};
    XMLNode* tweens = element->GetChild(u"tweens");
    // Without a tweens element the slides keep their initial values. This differs from an element
    // with missing attributes, which count as sliding.
    if (!tweens->IsValid()) return;
    static const char16_t* const kTweens[] = {u"move", u"moveShadow", u"hit", u"hitShadow"};
    // Any text other than "slide" gives false. The loop runs over the slides but indexes kTweens,
    // so a longer slides array needs a name added for each new entry.
    for (size_t tween = 0; tween < definition.slides.size(); ++tween)
        definition.slides[tween] = tweens->GetAttribute(kTweens[tween], u"slide") == u"slide";
}
}  // namespace

EnemyDefinition ReadEnemyDefinition(XMLNode* element, const String& name) {
    EnemyDefinition definition;
    definition.typeId = element->GetAttributeInt(u"id", 0);
    definition.friendlyName = InternText(element->GetAttribute(u"friendlyName", name));
    // Falls back on the friendly name, which itself falls back on the name argument, so the
    // friendly name has to be read first.
    definition.displayName = element->GetAttribute(u"displayName", String(definition.friendlyName));
    readLook(definition, element);
    readStats(definition, element);
    definition.hitParticleName = InternText(element->GetChild(u"particle")->GetAttribute(u"hit", String()));
    readFrames(definition, element);
    readBouncerAndTweens(definition, element);
    return definition;
}

}  // namespace ossar
