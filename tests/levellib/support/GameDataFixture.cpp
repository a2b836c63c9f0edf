#include "levellib/support/GameDataFixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "levellib/game/GameData.h"
#include "levellib/runtime/Text.h"
#include "levellib/xml/XMLParser.h"

namespace ossar::test {

const std::string& GameDataFixtureText() {
    static const std::string text = [] {
        std::ifstream in(OSSARLEVEL_GAMEDATA_PATH, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " OSSARLEVEL_GAMEDATA_PATH);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }();
    return text;
}

bool UseGameDataFixture() {
    XMLError error;
    gameDataDocument() = ParseXML(widen(GameDataFixtureText()), &error, kXMLTidyText);
    return gameDataDocument() != nullptr;
}

}  // namespace ossar::test
