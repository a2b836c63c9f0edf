/*
 * Sets up two kinds of dialog: one with texts and one or two buttons, the other with two text
 * inputs. Both take focus first, then store their arguments and create their sprites. The button
 * dialog also saves and clears the shell's front-end flag. OpenScoreSubmitPopUp is a ready-made
 * use of it.
 */
#include "levellib/game/ControllerPopUp.h"

namespace ossar {

namespace {
void makePopUpTextSprites(std::array<TextSprite, 2>& sprites) {
    for (TextSprite& sprite : sprites)
        sprite.New(2, 2.0f, TextSprite::kWhite, 10000, true, TextSprite::kBlack, 1, 1);
}

}  // namespace

ControllerPopUp::ControllerPopUp() {
    makePopUpTextSprites(textSprites);
    labels[0].New(u"DEFAULT1");
    labels[1].New(u"DEFAULT2");
}

void ControllerPopUp::Open(const Ref<Controller>& callerController, const String& titleText,
                           const String& bodyText, const String& extraText, const String& firstButton,
                           const String& secondButtonText, bool flagValue, int32_t valueArg,
                           const String& lastText) {
    TakeFocus();
    ShellState& shell = shellState();
    // Saved before the next line clears the flag; swapped, the saved value would be false whatever
    // the flag was.
    savedFrontEnd = shell.frontEnd;
    shell.frontEnd = false;
    caller = callerController;
    flag = flagValue;
    // An empty second text means a one-button dialog: its label keeps the constructor's text and
    // the option list gets a single entry.
    secondButton = !secondButtonText.empty();
    title = titleText;
    body = bodyText;
    extra = extraText;
    value = valueArg;
    last = lastText;
    overlay = Sprite::NewAtDepth(u"gui/TEMP_overlay_black.png", 20000.0f);
    for (TextSprite& sprite : textSprites) sprite.depth = 10001;
    labelButton(labels[0], firstButton);
    if (secondButton) labelButton(labels[1], secondButtonText);
    // A fresh list for each Open, so options from an earlier call don't pile up. Its order follows
    // the buttons, first then second.
    options = ossar::New<OptionList>();
    options->New();
    options->Add(firstButton);
    if (secondButton) options->Add(secondButtonText);
}

// A label built by the placeholder construction has no text sprite: there is nothing to scale.
void ControllerPopUp::labelButton(TextLabel& label, const String& text) {
    label.SetText(text);
    if (label.textSprite) label.textSprite->scale *= 1.25f;
}

ControllerInputPopup::ControllerInputPopup() { makePopUpTextSprites(textSprites); }

void ControllerInputPopup::Open(const Ref<Sprite>& spriteArg, const String& titleText, const String& textArg,
                                bool flagValue) {
    TakeFocus();
    sprite = spriteArg;
    title = titleText;
    text = textArg;
    flag = flagValue;
    firstInput = ossar::New<TextInput>();
    firstInput->New();
    secondInput = ossar::New<TextInput>();
    secondInput->New();
    overlay = Sprite::NewAtDepth(u"gui/TEMP_overlay_black.png", 20000.0f);
    // The constructor already built these two; building them again gives each Open the same
    // starting state.
    makePopUpTextSprites(textSprites);
}

Ref<ControllerPopUp> OpenScoreSubmitPopUp(const Ref<Controller>& caller) {
    auto popUp = ossar::New<ControllerPopUp>();
    // NO is passed as the first button and YES as the second, so the option list holds NO before
    // YES.
    popUp->Open(caller, u"|35|Submit score for this run?|", String(), String(), u"|1004|NO|", u"|1003|YES|",
                true, 0, String());
    return popUp;
}

}  // namespace ossar
