/*
 * Picks the title, announcer sound and picture of a boss from a fixed table and sets up its
 * introduction screen. Open takes focus, marks the intro as shown in the shell state, then plays
 * the sound and creates the sprites from the chosen entry. ReturnFocusToGameController can later
 * make the game controller current again.
 */
#include "levellib/game/ControllerBossIntro.h"

#include "levellib/game/Audio.h"

namespace ossar {

namespace {
constexpr BossIntroScreen kBoneWaltzer{u"|1300|THE BONEWALTZER|", u"announceBoneWaltzer",
                                       u"gui/bosscreen_bonewaltzer.png"};

struct NumberedScreen {
    int32_t boss;
    BossIntroScreen screen;
};

constexpr NumberedScreen kScreens[] = {
    {1, {u"|1301|KING CONGA|", u"announceKingConga", u"gui/bosscreen_kingconga.png"}},
    {2, {u"|1302|DEATH METAL|", u"announceDeathMetal", u"gui/bosscreen_deathmetal.png"}},
    {3, {u"|1303|DEEP BLUES|", u"announceDeepBlues", u"gui/bosscreen_deepblues.png"}},
    {4, {u"|1304|CORAL RIFF|", u"announceCoralRiff", u"gui/bosscreen_coralriff.png"}},
    {5, {u"|1305|DEAD RINGER|", u"announceDeadRinger", u"gui/bosscreen_deadringer.png"}},
    {7, {u"|1300|THE BONEWALTZER|", u"announceBoneWaltzer2", u"gui/bosscreen_bonewaltzer2.png"}},
    {8, {u"|1306|THE GOLDEN LUTE|", u"announceGoldenLute", u"gui/bosscreen_lutedragon.png"}},
    {9, {u"|15200|FORTISSIMOLE|", u"announceFortissimole", u"gui/bosscreen_fortissimole.png"}},
    {10, {u"|15201|FRANKENSTEINWAY|", u"announceFrankensteinway", u"gui/bosscreen_frankensteinway.png"}},
    {11, {u"|15202|THE CONDUCTOR|", u"announceConductor", u"gui/bosscreen_conductor.png"}},
};

}  // namespace

// A linear search over the table. Number 7 shares its title with the fallback but has its own
// sound and picture, so 7 finds a row while 6 runs through the loop to kBoneWaltzer. The result
// refers to constant data that lives as long as the process, so callers may keep the reference.
const BossIntroScreen& BossIntroScreenFor(int32_t bossNumber) {
    for (const NumberedScreen& entry : kScreens)
        if (entry.boss == bossNumber) return entry.screen;
    return kBoneWaltzer;
}

void ControllerBossIntro::Open(const Ref<Controller>& game, int32_t bossNumber) {
    // TakeFocus uses shared_from_this, so a Ref must already own this object.
    TakeFocus();
    gameController = game;
    shellState().bossIntroShown = true;
    // Three layers with distinct depths: the overlay at 20001, gradient and blades at 20002, boss
    // picture and text at 20003.
    overlay = Sprite::NewAtDepth(u"gui/TEMP_overlay_black.png", 20001.0f);
    const BossIntroScreen& screen = BossIntroScreenFor(bossNumber);
    nameText = screen.name;
    Audio::PlayGameSound(screen.announcer, 0, 1.0f);
    bossSprite = Sprite::NewAtDepth(screen.image, 20003.0f);
    gradient = Sprite::NewAtDepth(u"gui/bg_gradient.png", 20002.0f);
    bottomBlade = Sprite::NewAtDepth(u"gui/bg_bottomblade.png", 20002.0f);
    topBlade = Sprite::NewAtDepth(u"gui/bg_topblade.png", 20002.0f);
    textSprite = ossar::New<TextSprite>();
    textSprite->New(2, 3.0f);
    textSprite->depth = 20003;
}

}  // namespace ossar
