// The player's per-frame update in the game loop: pop-up answers, beat bookkeeping, the pace
// shrine, torch flicker, ooze and charge, and what happens on an exit.
#include "levellib/player/PlayerTurn.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/game/Audio.h"
#include "levellib/game/Camera.h"
#include "levellib/game/Controller.h"
#include "levellib/game/ControllerGame.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/LevelEntryCalls.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/map/Level.h"
#include "levellib/map/LevelRequest.h"
#include "levellib/player/Player.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
// GetExitDestination reports this as the x of its result when the square has no exit to take.
constexpr int32_t kNoExit = -4;
// Serves both as a current level and as an exit code.
constexpr int32_t kLobby = -2;
constexpr int32_t kCharacterSelect = -12;
// An index into beatTimers, not a beat or a duration.
constexpr int32_t kPlayerSlotTimer = 1;
// A character number: gatherCharge holds this character's charge at zero.
constexpr int32_t kNoCharge = 6;

// One row of pop-up text, found by the code of the exit. The views point at string literals, so
// the rows own no text.
struct ModePopUp {
    int32_t code;
    std::u16string_view title;
    std::u16string_view body;
    std::u16string_view extra;
    std::u16string_view image;
};

// The array size must match the number of rows. With too few rows the rest would be filled with
// code 0, and findPopUp would then return a blank pop-up for exit code 0.
constexpr std::array<ModePopUp, 15> kCharacterModes{{
    {-2000, u"|914|RERARUD MODE!|", u"|915|NORMAL GAMEPLAY.|", u"", u"bestiary/bestiary_rerarud.png"},
    {-1999, u"|937|MELODY MODE!|", u"|938|MOVE NEXT TO ENEMIES|", u"|939|TO USE THE GOLDEN LUTE!|",
     u"bestiary/bestiary_melody.png"},
    {-1998, u"|917|ARIA MODE: DAGGER ONLY.|", u"|918|DIE IN A SINGLE HIT.|", u"|919|DIE ON MISSED BEAT!|",
     u"bestiary/bestiary_aria.png"},
    {-1997, u"|934|DORIAN MODE!|", u"|935|CURSED BOOTS OF LEAPING.|", u"|936|MOVE SLOW: TAKE DAMAGE.|",
     u"bestiary/bestiary_dorian.png"},
    {-1996, u"|931|ELI MODE!|", u"|932|INFINITE BOMBS.|", u"|933|KICK BOMBS AT ENEMIES!|",
     u"bestiary/bestiary_eli.png"},
    {-1995, u"|925|MONK MODE: GOLD KILLS.|", u"|926|(VOW OF POVERTY!)|", u"|927|SHOPS GIVE FREE ITEMS.|",
     u"bestiary/bestiary_monk.png"},
    {-1994, u"|928|DOVE MODE: PACIFISM!|", u"|929|YOU DO NO DAMAGE BUT|", u"|930|EXITS ARE UNLOCKED.|",
     u"bestiary/bestiary_dove.png"},
    {-1993, u"|940|CODA MODE!|", u"|941|ARIA + BOLT + MONK.|", u"|942|PROBABLY IMPOSSIBLE.|",
     u"bestiary/bestiary_coda.png"},
    {-1992, u"|920|BOLT MODE!|", u"|921|DOUBLE SPEED GAMEPLAY.|", u"", u"bestiary/bestiary_bolt.png"},
    {-1991, u"|922|BARD MODE: NO BEATS!|", u"|923|MOVE AT ANY TIME.|", u"|924|ENEMIES MOVE AFTER YOU.|",
     u"bestiary/bestiary_bard.png"},
    {-1990, u"|15500|VUDIVIRE MODE!|", u"|15501|BECOME A BAT.|", u"|15502|ZONE 5 INVADES OTHER ZONES.|",
     u"bestiary/bestiary_vudivire.png"},
    {-1989, u"|15503|DIAMOND MODE!|", u"|15504|USE KEY COMBOS|", u"|15505|TO MOVE DIAGONALLY.|",
     u"bestiary/bestiary_diamond.png"},
    {-1988, u"|15512|MARY MODE!|", u"|15513|PROTECT YOUR LAMB|", u"|15514|AT ALL COSTS!|",
     u"bestiary/bestiary_mary.png"},
    {-1987, u"|15509|TEMPO MODE!|", u"|15510|1 HIT KILLS!|", u"|15511|DEFEAT ENEMIES TO SURVIVE.|",
     u"bestiary/bestiary_tempo.png"},
    {-1986, u"|15506|REAPER MODE!|", u"|15507|ACCUMULATE SOULS|", u"|15508|BY DEFEATING ENEMIES.|",
     u"bestiary/bestiary_reaper.png"},
}};

constexpr std::u16string_view kAllCharactersTitle = u"|943|ALL CHARACTERS MODE:|";
// These hints apply on whatever level the exit is found, while the character modes above are
// looked up only in character select.
constexpr std::array<ModePopUp, 6> kRunModeHints{{
    {-1900, kAllCharactersTitle, u"|944|PLAY ALL CHARACTERS IN A ROW,|", u"|945|IN ALL ZONES MODE.|", u""},
    {-1700, kAllCharactersTitle, u"|944|PLAY ALL CHARACTERS IN A ROW,|", u"|945|IN ALL ZONES MODE.|", u""},
    {-50, u"|946|STORY MODE!|", u"|947|PLAY AS VUDIVIRE, RERARUD, MELODY, THEN ARIA.|",
     u"|948|COMPLETE THE WHOLE STORY IN ONE GO!|", u""},
    {-1902, u"|949|DEATHLESS MODE:|", u"|950|BEAT ALL ZONES REPEATEDLY WITHOUT DYING.|", u"", u""},
    {-7, u"|951|ALL ZONES MODE: COMPLETE ALL ZONES IN ONE RUN!|",
     u"|952|ALL LOBBY UPGRADES ARE UNLOCKED AND AVAILABLE,|", u"|953|BUT YOU START WITH LOWER HEALTH.|", u""},
    {-9, u"|954|DAILY CHALLENGE: COMPLETE ALL ZONES IN ONE RUN!|", u"|955|ALL PLAYERS GET THE SAME DUNGEON.|",
     u"|956|RESETS DAILY AT MIDNIGHT GMT.|", u""},
}};

constexpr std::u16string_view kContinue = u"|916|CONTINUE?|";

// The result points into the table passed in, so it lives as long as that table; an unknown code
// gives null.
template <size_t N>
const ModePopUp* findPopUp(const std::array<ModePopUp, N>& table, int32_t code) {
    const auto found =
        std::find_if(table.begin(), table.end(), [code](const ModePopUp& p) { return p.code == code; });
    return found == table.end() ? nullptr : &*found;
}

// Both ends are included, and lo must be the smaller number: for negative codes that is the one
// further from zero.
bool between(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

int32_t tileTypeAt(int32_t x, int32_t y) {
    const Tile* tile = Level::GetTileAt(x, y);
    // A square without a tile reads as kTileNone, so callers can compare types without a null
    // test.
    return tile ? tile->type : kTileNone;
}

// The bestiary picture of a training pop-up; the front end chooses its image.
Ref<Sprite> MakeBestiarySprite() { return Sprite::New(String()); }

struct TrainingText {
    std::u16string_view title;
    std::u16string_view body;
};

// Code -495 gives the boss text and -590 the miniboss text. Codes outside both ranges, such as
// -550 or -300, get the general training text.
TrainingText trainingText(int32_t code) {
    if (between(code, -500, -490)) return {u"|963|BOSS TRAINING!|", u"|964|Practice against|"};
    if (between(code, -600, -585)) return {u"|965|MINIBOSS TRAINING!|", u"|966|Practice against|"};
    return {u"|967|TRAINING!|", u"|968|Practice against|"};
}

// Whether leaving through the exit takes the diamonds; the lobby remembers the cheapest price.
bool exitLosesDiamonds(int32_t code) {
    const RunState& run = runState();
    const bool lobby = run.currentLevel == kLobby;
    if (lobby) turnStatics().neededDiamonds = Item::GetCheapestSaleCost();
    // The diamond reminders the front end would consult here change nothing.
    if (lobby && code >= -10) return true;
    // These codes take the diamonds from any level. In the lobby the test above has already caught
    // codes from -10 up, so -7 loses them there while -12 does not.
    if (code == -1900 || code == -1700 || code == -50) return true;
    return code == -1902 && !run.deathlessMode;
}

// Codes whose level is built at once; the others wait for the game controller's transition.
bool changesLevelAtOnce(int32_t code) {
    // Codes below -1899 go at once, for example -1900 and -2000, with -1902 as the exception that
    // waits. Code -7 matches no part and waits too.
    return code == kLobby || between(code, -22, -12) || code == -1700 || (code < -1899 && code != -1902);
}
}  // namespace

TurnStatics& turnStatics() {
    static TurnStatics statics;
    return statics;
}

// Assigns fresh values in place, so references from turnStatics stay valid, but a pending level
// change and its transition flag are dropped.
void ResetTurnStatics() { turnStatics() = TurnStatics(); }

// The order matters: pop-up answers are read first because exitStep needs them to know whether to
// ask or go on. The exit comes last because it may start a new level and replace the players.
void Player::Update() {
    if (!IsLivingPlayer(this)) return;
    bool seedEntered = false;
    const bool answered = answerPopUps(seedEntered);
    const int32_t beat = Audio::GetClosestBeatNum();
    turnBookkeeping(beat);
    // A purely vertical move leaves x equal to lastX, so the player keeps facing the way it did.
    if (!facingLocked && x != lastX) {
        facingLeft = x < lastX;
        facingChanged = true;
    }
    // With the shadows ring the torch step is skipped whole: no random number is drawn, and
    // lightInner and baseLightRadius keep their last values.
    if (!HasItem(u"ring_shadows")) flickerTorch();
    trackOoze();
    gatherCharge();
    exitStep(beat, answered, seedEntered);
}

// True when a confirmation was answered with anything but 1 this frame.
bool Player::answerPopUps(bool& seedEntered) {
    bool answered = false;
    // An answer of -1 means the pop-up is still waiting, so it is kept for a later frame.
    if (confirmPopUp && confirmPopUp->answer != -1) {
        // Answer 1 would move the player off the exit in the front end.
        if (confirmPopUp->answer == 1)
            hintPopUpState = 0;
        else
            answered = true;
        confirmPopUp = nullptr;
    }
    // The pop-up stays until some text has been entered. seedEntered then lets exitStep pass the
    // seed question in this same update.
    if (seedPopUp && !seedPopUp->entered.empty()) {
        runState().runSeedText = seedPopUp->entered;
        seedPopUp = nullptr;
        seedEntered = true;
    }
    return answered;
}

void Player::turnBookkeeping(int32_t beat) {
    // A stamp ahead of the current beat cannot come from the present count, so it is forgotten. A
    // timer of 40 at beat 3 becomes -1; left as it is, it would hold back its effect until beat 40
    // had passed.
    for (int32_t& timer : beatTimers)
        if (timer > beat) timer = -1;
    if (coinPickupBeat > beat) coinPickupBeat = -2;
    // Under the pace shrine the front end would hurt an idle player here from beat 65 on.
    if (number >= 0 && number < GameStatics::kPlayerSlots &&
        runState().playerSlotFlags[static_cast<size_t>(number)])
        beatTimers[kPlayerSlotTimer] = beat;
    ProcessPush();
    // A waiting move is used up only at rest, once the closest beat's offset is zero or less, and
    // only if no action was recorded for that beat. Recording the beat below is what limits this
    // to one move per beat.
    if (pendingMoveDirection != -1 && IsAtRest() && Audio::GetMsToClosestBeat() <= 0 &&
        lastActionBeat != Audio::GetClosestBeatNumEx(false)) {
        // The move itself belongs to the front end.
        pendingMoveDirection = -1;
        turnStatics().beatAdvance = true;
        lastActionBeat = Audio::GetClosestBeatNumEx(false);
    }
    beatValue = GetBeatValue();
    const Ref<Point> at = GetBeatPosition();
    beatPositionX = at->x;
    beatPositionY = at->y;
}

// One saving draw of the shared random source for a lit torch.
void Player::flickerTorch() {
    float flicker = 0.0f;
    if (torchName != Item::kNoItem) flicker = RandomFloatInRangeSaved(-0.5f, 0.5f, false);
    // Only the inner radius flickers. A torch with a data value of 2 has a base of 4.25, so
    // lightInner falls between 3.75 and 4.75; without a torch both values are 1.75.
    lightInner = GetLightRadius() + flicker;
    baseLightRadius = GetLightRadius();
}

void Player::trackOoze() {
    // Being shrunk and growing back would play their voices in the front end.
    heldByOoze = IsHeldByOoze();
}

void Player::gatherCharge() {
    if (character == kNoCharge) {
        electricCharge = 0;
        return;
    }
    const int32_t under = tileTypeAt(x, y);
    // Flying breaks contact with the floor, so a wire charges only a player who is not flying.
    const bool onWire = !flying && (under == kTileWireFloor || under == kTileWiredDoor);
    const Weapon* inUse = batForm ? batWeapon.get() : weapon.get();
    const bool electric = inUse && inUse->name == u"weapon_dagger_electric";
    // The conditional applies to the whole "or" chain. The charge grows by one per update while at
    // least one source holds and falls straight to zero when none does: three updates on a wire
    // give 3, and the next one off it gives 0.
    electricCharge = electric || chargedFlag || onWire ? electricCharge + 1 : 0;
}

// Works through the reasons not to leave, then asks for confirmation, then leaves. The refusals
// still run PickupAt, so the rest of the frame's work is done; opening a pop-up or deferring the
// level change ends the update without it.
void Player::exitStep(int32_t beat, bool answered, bool seedEntered) {
    TurnStatics& turn = turnStatics();
    const Ref<Point> dest = GetExitDestination(x, y);
    // A transition already under way blocks the exit, so a player still standing there cannot
    // queue a second level change.
    if (dest->x == kNoExit || turn.transitionPending) {
        exitLockedShown = false;
        return PickupAt(beat);
    }
    // A player still moving has not settled on the exit, so nothing is asked or taken yet.
    if (!IsAtRest()) return PickupAt(beat);
    if (IsSpecialExitAt(x, y)) {
        // The front end sounds "error" and shows the tile's lock text, or "|257|EXIT LOCKED!|".
        exitLockedShown = true;
        return PickupAt(beat);
    }
    RunState& run = runState();
    PlayerStatics& statics = playerStatics();
    // Either bit of the mask is enough. The claim runs before the pop-up check, so an update that
    // brings an answer skips it and does not claim again for the same exit.
    if (run.currentLevel != kLobby && (run.runFlags & 0xA0) != 0 && !answered) {
        statics.numCoins = std::max(statics.numCoins + Item::ClaimAllCoins(), 0);
        statics.maxCoins = std::max(statics.maxCoins, statics.numCoins);
    }
    // Worked out before the pop-up check, so neededDiamonds is current even when a pop-up opens.
    // The diamonds themselves are taken only after the player has got past it.
    const bool loseDiamonds = exitLosesDiamonds(dest->x);
    if (offerExitPopUp(dest->x, answered, seedEntered)) return;
    // The statistics go to the front end's store, which the library does not keep.
    (void)ExitStatistics(run.runTimers[0]);
    // The exit is being taken, so the next one may show its hint again.
    hintPopUpState = 0;
    if (loseDiamonds) statics.numDiamonds = 0;
    if (run.currentLevel == 0) {
        GameData::SetTutorialComplete();
        UseKey();
    }
    takeExit(dest->x, dest->y, beat);
}

// Opens the pop-up the exit asks for, if any; true when one was opened and the update ends.
bool Player::offerExitPopUp(int32_t code, bool answered, bool seedEntered) {
    const RunState& run = runState();
    if (run.currentLevel == kCharacterSelect && !answered) {
        if (const ModePopUp* mode = findPopUp(kCharacterModes, code)) {
            openConfirmPopUp(String(mode->title), String(mode->body), String(mode->extra), String(kContinue),
                             Sprite::New(String(mode->image)));
            return true;
        }
    }
    const ModePopUp* hint = findPopUp(kRunModeHints, code);
    // State 2 marks the hint as shown. For code -7 the first update opens it; an answer other than
    // 1 leaves the state at 2, so the next pass skips it. Code -1902 needs no hint once deathless
    // mode is on.
    if (hintPopUpState <= 1 && hint && !(code == -1902 && run.deathlessMode)) {
        openConfirmPopUp(String(hint->title), String(hint->body), String(hint->extra), String(kContinue),
                         nullptr);
        hintPopUpState = 2;
        return true;
    }
    // Only an entered seed gets past this point; answering a confirmation does not.
    if (IsSpecialRunStartCode(code) && !seedEntered) {
        turnStatics().popUpOpen = true;
        seedPopUp = ossar::New<ControllerInputPopup>();
        seedPopUp->Open(nullptr, u"|900|ENTER A TEXT SEED!|",
                        u"|901|YOU CAN USE NUMBERS, LETTERS AND SPACES:|", false);
        return true;
    }
    // Only training codes remain from here on. An answered pop-up or a code outside the range lets
    // the exit be taken.
    if (answered || !between(code, -1000, -101)) return false;
    // Adding 1000 turns the exit code into the enemy's number: -700 asks for enemy 300, and the
    // range gives 0 to 899.
    const String enemy = GetEnemyDisplayName(code + 1000) + u"|969|?|";
    const int32_t under = tileTypeAt(x, y);
    // Stairs of these types ask for payment instead of practice, but only for codes from -600 up;
    // -601 and below go on to the ordinary training question.
    if (between(code, -600, -101) &&
        (under == kTileDiamond3Stairs || under == kTileDiamond9Stairs || under == kTileLockedStairs)) {
        openConfirmPopUp(code < -500 ? u"|960|MINIBOSS TRAINING!|" : u"|957|BOSS TRAINING!|",
                         u"|961|Spend 3 diamonds to|", u"|962|unlock |" + enemy, String(),
                         MakeBestiarySprite());
        return true;
    }
    // In boss practice mode the exit is taken without asking.
    if (run.bossPracticeMode) return false;
    const TrainingText text = trainingText(code);
    openConfirmPopUp(String(text.title), String(text.body), enemy, String(), MakeBestiarySprite());
    return true;
}

// Replaces any confirmation the player already holds. The answer is read by answerPopUps in a
// later update, which then drops the pop-up.
void Player::openConfirmPopUp(const String& title, const String& body, const String& extra,
                              const String& last, const Ref<Sprite>& picture) {
    turnStatics().popUpOpen = true;
    confirmPopUp = ossar::New<ControllerPopUp>();
    confirmPopUp->Open(shellState().gameController, title, body, extra, u"|1004|No|", u"|1003|Yes|", true, 0,
                       last);
    confirmPopUp->picture = picture;
}

void Player::takeExit(int32_t code, int32_t zone, int32_t beat) {
    // An immediate change finishes this player's frame with PickupAt, while a deferred one only
    // records the request and leaves the building to the game controller.
    if (changesLevelAtOnce(code)) {
        // The new level may replace the players; this one lives until its pickup step is done.
        const Ref<Player> keepAlive = self<Player>();
        levelEntryCalls().newLevel(code, zone, number, false, false);
        return PickupAt(beat);
    }
    TurnStatics& turn = turnStatics();
    turn.pendingLevelChange = PendingLevelChange{code, zone, number, false};
    // Integer division makes the delay a quarter of the update rate: a rate of 60 gives 15.
    Camera::SetTarget(gameStatics().updateRate / 4, ossar::New<StairsCallback>());
    // From now on exitStep treats the player as not on an exit until this flag is cleared.
    turn.transitionPending = true;
}

}  // namespace ossar
