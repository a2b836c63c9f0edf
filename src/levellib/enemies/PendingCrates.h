// The crates and gargoyles that fell from the previous floor land on the new one.
#pragma once

namespace ossar {

// Puts the pending crates, then the pending gargoyles, on free cells near a spot that starts at
// (-1, 0) and moves one cell down after each; empties both pending lists.
void OpenPendingCrates();

}  // namespace ossar
