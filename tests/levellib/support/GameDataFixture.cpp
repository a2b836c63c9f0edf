/*
 * Loads the game data once per process and answers, from that cached text, which names occur as
 * elements between the items tags.
 */
#include "levellib/support/GameDataFixture.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace ossar::test {

const std::string& GameDataFixtureText() {
    // An exception here leaves the static unset, so the next call tries the file again.
    static const std::string text = [] {
        std::ifstream in(OSSARLEVEL_GAMEDATA_PATH, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " OSSARLEVEL_GAMEDATA_PATH);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }();
    return text;
}

// The element names between <items> and </items>, read from the text itself.
bool IsFixtureItem(std::string_view name) {
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> found;
        const std::string& text = GameDataFixtureText();
        const size_t begin = text.find("<items>");
        const size_t end = text.find("</items>");
        // Starting one past the opening tag's own bracket makes the first hit the element after
        // it. A name ends at a space, slash or bracket, so an element with attributes yields just
        // its name.
        for (size_t at = text.find('<', begin + 1); at < end; at = text.find('<', at + 1)) {
            if (text[at + 1] == '/') continue;
            const size_t stop = text.find_first_of(" />", at + 1);
            found.emplace(text.substr(at + 1, stop - at - 1));
        }
        return found;
    }();
    return names.count(name) != 0;
}

}  // namespace ossar::test
