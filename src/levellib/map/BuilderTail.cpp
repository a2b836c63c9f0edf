/*
 * Chains the placement and wall steps that end a floor into fixed sequences. PadWallsAndBorder
 * runs through ProcessSpecialRoomsAndBorder, while the other two functions take their steps from
 * the populationSteps() table.
 */
#include "levellib/map/BuilderTail.h"

#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapCreation.h"
#include "levellib/map/MapOperations.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/WallShaping.h"

namespace ossar {

void ProcessSpecialRoomsAndBorder() {
    populationSteps().processSpecialRooms();
    // The flag is read after the special rooms are processed, so a reset requested by then leaves
    // the border out.
    if (!runState().forceLevelReset) CreateIndestructibleBorder();
}

void PadWallsAndBorder() {
    PadWalls();
    ProcessSpecialRoomsAndBorder();
}

void PlaceContainers() {
    const PopulationSteps& steps = populationSteps();
    steps.placeCrateOrBarrel();
    steps.placeChests(false);
    PlaceResourceWall();
}

void FinishFloor(FloorEnd end) {
    const PopulationSteps& steps = populationSteps();
    steps.placeLockedChests();
    steps.placeZoneShrine();
    CleanUpPendingTiles();
    if (end.checkConsistency) CheckMapConsistency();
    // A default FloorEnd skips the consistency check but places this area.
    if (end.vudivireArea) Level::PlaceVudivireArea();
}

}  // namespace ossar
