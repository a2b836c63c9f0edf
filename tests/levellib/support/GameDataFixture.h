// The shared game-data fixture of the floor tests, benchmark and fuzz target.
#pragma once

#include <string>

namespace ossar::test {

// The fixture's text as the host would pass it to init.
const std::string& GameDataFixtureText();
// Parses the fixture into the game-data document; false when it does not parse.
bool UseGameDataFixture();

}  // namespace ossar::test
