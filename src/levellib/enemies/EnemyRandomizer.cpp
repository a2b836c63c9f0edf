// LoadEnemyData: the randomised copy of the enemies section for randomizer mode.
#include <array>
#include <string_view>

#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/game/GameData.h"
#include "levellib/runtime/Random.h"
#include "levellib/xml/XMLParser.h"

namespace ossar {

namespace {
// Names are compared in lower case; a definition listed here is copied as it is and uses up no
// draws.
constexpr std::array<std::u16string_view, 13> kUnchanged = {u"crate",
                                                            u"bell",
                                                            u"conductor",
                                                            u"conductor_battery",
                                                            u"conductor_prop",
                                                            u"frankensteinway",
                                                            u"frankensteinway_prop",
                                                            u"dead_ringer",
                                                            u"lute_dragon",
                                                            u"lute_head",
                                                            u"bonewaltzer",
                                                            u"fortissimole",
                                                            u"medic"};

bool unchanged(const String& name) {
    for (std::u16string_view exempt : kUnchanged)
        if (name == exempt) return true;
    return false;
}

bool nonEmpty(XMLNode* node, const char16_t* attribute) { return !node->GetAttribute(attribute).empty(); }

// A pawn's shift of 30 rules out 1 and leaves it 2 on draws 0 to 39, 3 on 40 to 59 and 4 on the
// rest. A yeti or mushroom that draws below 30 gets 2 instead of 1.
int32_t beatsPerMove(const String& name) {
    int32_t s = RandomIntInRange(0, 99);
    if (name == u"pawn") s += 30;
    if (s <= 29) return name == u"yeti" || name == u"mushroom" ? 2 : 1;
    if (s <= 69) return 2;
    if (s <= 89) return 3;
    return 4;
}

// The shift of 20 cuts the chance of 1 from 30 to 10 in 100 and lifts that of 6 from 10 to 30 in
// 100.
int32_t damage(bool special) {
    int32_t r = RandomIntInRange(0, 99);
    if (special) r += 20;
    if (r <= 29) return 1;
    if (r <= 49) return 2;
    if (r <= 69) return 3;
    if (r <= 79) return 4;
    if (r <= 89) return 5;
    return 6;
}

int32_t health(const String& name, XMLNode* element, XMLNode* optional, int32_t beats) {
    // An enemy with one beat per move gets 1 health with no draw, so the number of draws depends
    // on the beats chosen before.
    if (beats == 1) return 1;
    const int32_t type = element->GetAttributeInt(u"type", 1);
    if (name == u"shopkeeper" && (type == 4 || type == 9)) return 1;
    int32_t r = RandomIntInRange(0, 99);
    if (name == u"pawn") {
        // The highest draw, 99, becomes 69, so a pawn gets 1 or 2; a draw below 30 turns negative
        // and still gives 1.
        r -= 30;
    } else if (nonEmpty(optional, u"miniboss") || nonEmpty(optional, u"boss")) {
        r += 15;
    }
    if (r <= 49) return 1;
    if (r <= 69) return 2;
    if (r <= 79) return 3;
    if (r <= 84) return 4;
    if (r <= 89) return 5;
    if (r <= 99) return r - 89;
    return r - 99;
}

const char16_t* movement() {
    // Of the 100 possible draws, 50 give basicSeek, 15 random, 20 seekWithDiagonals and 15
    // randomWithDiagonals.
    const int32_t r = RandomIntInRange(0, 99);
    if (r <= 49) return u"basicSeek";
    if (r <= 64) return u"random";
    if (r <= 84) return u"seekWithDiagonals";
    return u"randomWithDiagonals";
}

XMLNode* firstOrAdded(XMLNode* element, const char16_t* name) {
    XMLNode* child = element->GetChild(name);
    if (child->IsValid()) return child;
    XMLNode* added = element->AddChild(name);
    // If nothing could be added, the invalid child is returned in place of null, so callers can
    // write to the result unchecked.
    return added ? added : child;
}

void removeFirst(XMLNode* element, const char16_t* name) {
    XMLNode* child = element->GetChild(name);
    if (child->IsValid()) element->RemoveChild(child);
}

void setLook(XMLNode* element, XMLNode* optional) {
    // One definition in ten floats and gets slide tweens and a bouncer; for the rest both elements
    // are removed, to go with the hopping flags.
    if (RandomIntInRange(0, 9) == 0) {
        optional->SetAttributeBool(u"floating", true);
        optional->SetAttributeBool(u"bounceOnMovementFail", false);
        XMLNode* tweens = firstOrAdded(element, u"tweens");
        for (const char16_t* name : {u"move", u"moveShadow", u"hit", u"hitShadow"})
            tweens->SetAttribute(name, u"slide");
        XMLNode* bouncer = firstOrAdded(element, u"bouncer");
        bouncer->SetAttributeFloat(u"min", -2.5f);
        bouncer->SetAttributeFloat(u"max", 0.0f);
        bouncer->SetAttributeFloat(u"power", 1.5f);
        bouncer->SetAttributeInt(u"steps", 15);
    } else {
        optional->SetAttributeBool(u"floating", false);
        optional->SetAttributeBool(u"bounceOnMovementFail", true);
        removeFirst(element, u"tweens");
        removeFirst(element, u"bouncer");
    }
}

// Rewrites one definition. An element without `stats` still makes every draw; its stats are
// written nowhere (the null node takes no writes), so later lookups keep their defaults.
void randomize(XMLNode* element) {
    const String name = element->GetLowerName();
    XMLNode* stats = element->GetChild(u"stats");
    // Comes before the draws because damage and health read miniboss and boss from it.
    XMLNode* optional = firstOrAdded(element, u"optionalStats");
    // The order of these statements fixes which draw feeds which value; beats must come before
    // health, which depends on it.
    const int32_t beats = beatsPerMove(name);
    stats->SetAttributeInt(u"beatsPerMove", beats);
    const bool noCoins = name == u"mummy" || name == u"electric_orb";
    stats->SetAttributeInt(u"coinsToDrop", noCoins ? 0 : RandomIntInRange(1, 9));
    stats->SetAttributeInt(u"damagePerHit",
                           damage(nonEmpty(optional, u"miniboss") || nonEmpty(optional, u"boss")));
    stats->SetAttributeInt(u"health", health(name, element, optional, beats));
    // One in twenty is given ignoreWalls; the others keep whatever the source says.
    if (RandomIntInRange(0, 19) == 0) optional->SetAttributeBool(u"ignoreWalls", true);
    stats->SetAttribute(u"movement", movement());
    setLook(element, optional);
}
}  // namespace

void LoadEnemyData() {
    const Ref<XMLDoc>& gameData = gameDataDocument();
    XMLNode* source = gameData ? gameData->GetChild(u"enemies") : DetachedNullNode();
    Ref<XMLDoc> copy;
    // Exporting and parsing again gives an independent document, so the rewrite leaves the loaded
    // game data as it was.
    if (source->IsValid())
        copy = ParseXML(source->Export(XMLNode::kNoIndent | XMLNode::kNoLineFeeds), nullptr, 0);
    // Assigned before the null check so that a missing section also clears the copy of an earlier
    // call.
    enemyDataStatics().randomizedEnemies = copy;
    if (!copy) return;
    const Ref<XMLNode::NodeList> elements = copy->GetChildElements();
    for (XMLNode* element : *elements)
        if (!unchanged(element->GetLowerName())) randomize(element);
}

}  // namespace ossar
