// Feeds arbitrary bytes as the game data's enemies section: the randomised copy is built from
// it, then an enemy is filled from every definition, from the section and from the copy.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "levellib/enemies/Bat.h"
#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/xml/XMLParser.h"

namespace {
using namespace ossar;

void fillFromEverySection(XMLNode* enemies) {
    const Ref<XMLNode::NodeList> elements = enemies->GetChildElements();
    for (XMLNode* element : *elements) {
        Ref<Bat> bat = New<Bat>();
        bat->Enemy::New();
        InitEnemyFromXML(*bat, 1, 2, element->GetAttributeInt(u"type", 1), element->GetName());
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    GameInitGlobals();
    gameDataDocument() =
        ParseXML(u"<bonewaltzer><enemies>" + widen(bytes) + u"</enemies></bonewaltzer>", nullptr, 1);
    if (!gameDataDocument()) return 0;
    LoadEnemyData();
    XMLNode* section = gameDataDocument()->GetChild(u"enemies");
    fillFromEverySection(section);
    EnemyDataStatics& statics = enemyDataStatics();
    if (statics.randomizedEnemies) {
        if (statics.randomizedEnemies->NullNode()->HasChildren() ||
            !statics.randomizedEnemies->NullNode()->Attributes().empty())
            __builtin_trap();
        statics.randomizerMode = true;
        fillFromEverySection(statics.randomizedEnemies.get());
    }
    statics = EnemyDataStatics();
    gameDataDocument().reset();
    GameInitGlobals();
    return 0;
}
