/*
 * Holds the one shared table of front-end callbacks; it starts with, and resets to, defaults that
 * leave no entry null, so each hook can be called before a shell installs its own.
 */
#include "levellib/map/FrontEndHooks.h"

#include "levellib/runtime/MilliClock.h"

namespace ossar {

namespace {
int32_t steadyMilliseconds() { return SteadyMilliClock().milliseconds(); }
void none() {}
void noBossIntro(int32_t) {}

constexpr FrontEndHooks kDefaults{steadyMilliseconds, none, noBossIntro, none, none, none, none, none};
constinit FrontEndHooks hooks = kDefaults;
}  // namespace

FrontEndHooks& frontEndHooks() { return hooks; }
void ResetFrontEndHooks() { hooks = kDefaults; }

}  // namespace ossar
