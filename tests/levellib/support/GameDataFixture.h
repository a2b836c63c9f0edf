// The shared game-data fixture of the floor tests, benchmark and fuzz target.
#pragma once

#include <string>
#include <string_view>

namespace ossar::test {

// The fixture's text as the host would pass it to init.
const std::string& GameDataFixtureText();
// True for the names of the fixture's item elements.
bool IsFixtureItem(std::string_view name);

}  // namespace ossar::test
