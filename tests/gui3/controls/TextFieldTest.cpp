/*
 * Checks how a text field edits its text, moves its cursor and selection, and reports both as
 * events. One table of cases calls a bare field directly and compares text, selection and the
 * exact order of events; the window tests send key and mouse input through X and wait for the
 * result. A selection is a start, which stays put while it is extended, and an end, which moves;
 * the two are equal when there is only a cursor. A recording renderer checks in which order a
 * field paints its box, selection and outline.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui3/controls/TextField.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"

// Last: Xlib's macros clash with names in the headers above.
#include <X11/keysym.h>

namespace {

using gui3::TextField;
using Events = std::vector<int>;

constexpr int changed = TextField::TextChanged;
constexpr int edited = TextField::TextEdited;
constexpr int selection = TextField::SelectionChanged;
constexpr int moved = TextField::CursorMoved;
constexpr unsigned shiftMask = 1;  // X's modifier bit of the shift keys

gui3::KeyEvent press(const char* name) {
    gui3::KeyEvent event;
    event.type = gui3::KeyEvent::Press;
    event.key = gui3::Key::fromString(name);
    return event;
}

// Reuses press for the key lookup and changes only the type.
gui3::KeyEvent release(const char* name) {
    gui3::KeyEvent event = press(name);
    event.type = gui3::KeyEvent::Release;
    return event;
}

// A text event carries a character code and leaves the key at its default, so it exercises typing
// apart from the key presses.
gui3::KeyEvent typed(std::uint32_t character) {
    gui3::KeyEvent event;
    event.type = gui3::KeyEvent::Text;
    event.character = character;
    return event;
}

// The event order shows how an edit runs: the text is replaced first, then the cursor is moved. If
// the old cursor lies beyond the new end, it is pulled in before the text change is reported.
// Backspace at the end of abc therefore reports the selection first (3 becomes 2), while backspace
// at 1 reports it last (1 becomes 0).
TEST(TextFieldEditTest, EditSequencesTable) {
    // A case gives the text and selection to begin with, the edit, and then the text, selection
    // and events expected. The start may be greater than the end: deleting from 3 to 1 in abcd
    // removes bc and leaves the cursor at 1.
    const struct {
        const char* name;
        std::string text;
        std::uint32_t start;
        std::uint32_t end;
        std::function<void(TextField&)> edit;
        std::string result;
        std::uint32_t resultStart;
        std::uint32_t resultEnd;
        Events events;
    } cases[] = {
        {"backspace on empty", "", 0, 0, [](TextField& f) { f.handleBackspace(); }, "", 0, 0, {}},
        {"delete on empty", "", 0, 0, [](TextField& f) { f.handleDelete(); }, "", 0, 0, {}},
        {"left on empty", "", 0, 0, [](TextField& f) { f.handleKeyEvent(press("Left")); }, "", 0, 0, {moved}},
        {"cursor beyond the end",
         "abc",
         0,
         0,
         [](TextField& f) { f.setCursorPosition(100); },
         "abc",
         3,
         3,
         {selection}},
        {"same cursor again", "abc", 3, 3, [](TextField& f) { f.setCursorPosition(100); }, "abc", 3, 3, {}},
        {"same text again", "abc", 1, 1, [](TextField& f) { f.setText("abc"); }, "abc", 1, 1, {changed}},
        {"empty text", "abc", 3, 3, [](TextField& f) { f.setText(""); }, "", 0, 0, {selection, changed}},
        {"type into",
         "abc",
         1,
         1,
         [](TextField& f) { f.handleKeyEvent(typed('x')); },
         "axbc",
         2,
         2,
         {changed, edited, selection}},
        {"type over a selection",
         "abcd",
         1,
         3,
         [](TextField& f) { f.handleKeyEvent(typed('x')); },
         "axd",
         2,
         2,
         {changed, edited, selection, selection}},
        {"backspace at the end",
         "abc",
         3,
         3,
         [](TextField& f) { f.handleKeyEvent(press("Backspace")); },
         "ab",
         2,
         2,
         {selection, changed, edited}},
        {"backspace inside",
         "abc",
         1,
         1,
         [](TextField& f) { f.handleKeyEvent(press("Backspace")); },
         "bc",
         0,
         0,
         {changed, edited, selection}},
        {"delete inside",
         "abc",
         1,
         1,
         [](TextField& f) { f.handleKeyEvent(press("Delete")); },
         "ac",
         1,
         1,
         {changed, edited}},
        {"delete a selection",
         "abcd",
         3,
         1,
         [](TextField& f) { f.handleDelete(); },
         "ad",
         1,
         1,
         {selection, changed, edited, selection}},
        {"shift left",
         "abc",
         3,
         3,
         [](TextField& f) {
             // The field tracks Shift from its key events, so it has to go down first. Start then
             // stays at 3 while Left moves the end to 2.
             f.handleKeyEvent(press("LShift"));
             f.handleKeyEvent(press("Left"));
         },
         "abc",
         3,
         2,
         {selection, moved}},
        {"left from a selection",
         "abc",
         1,
         3,
         [](TextField& f) { f.handleKeyEvent(press("Left")); },
         "abc",
         2,
         2,
         {selection, moved}},
        {"shift released",
         "abc",
         3,
         3,
         [](TextField& f) {
             // After the release, Left moves start and end together, so both become 2 and no
             // selection remains.
             f.handleKeyEvent(press("RShift"));
             f.handleKeyEvent(release("RShift"));
             f.handleKeyEvent(press("Left"));
         },
         "abc",
         2,
         2,
         {selection, moved}},
        {"codes outside",
         "a",
         1,
         1,
         [](TextField& f) {
             // 10 and 127 are control codes and 300 does not fit in one byte. None of them may
             // change the text or raise an event.
             for (std::uint32_t c : {10u, 127u, 300u}) f.handleKeyEvent(typed(c));
         },
         "a",
         1,
         1,
         {}},
        {"code 200 is one byte",
         "a",
         1,
         1,
         [](TextField& f) { f.handleKeyEvent(typed(200)); },
         "a\xC8",
         2,
         2,
         {changed, edited, selection}},
    };
    for (const auto& c : cases) {
        TextField field(c.text);
        // Set before the callback is added, so that preparing a case leaves no events in its list.
        field.setSelection(c.start, c.end);
        Events events;
        // The mask 15 lets all four kinds of event named above through.
        field.addEventCallback([&](TextField::Event event) { events.push_back(event); }, 15, 0);
        c.edit(field);
        EXPECT_EQ(field.getText(), c.result) << c.name;
        EXPECT_EQ(field.getSelectionStart(), c.resultStart) << c.name;
        EXPECT_EQ(field.getSelectionEnd(), c.resultEnd) << c.name;
        EXPECT_EQ(events, c.events) << c.name;
    }
    TextField field("abc");
    field.setCursorPosition(3);
    field.handleKeyEvent(press("LShift"));
    field.handleKeyEvent(press("Left"));
    // Start 3 and end 2 make a selection that runs to the left; its length is still 1, not a
    // wrapped negative number.
    EXPECT_TRUE(field.isSelectionLeft());
    EXPECT_EQ(field.getSelectionLength(), 1u);
}

// Records what a focused field paints, in order.
class PaintRecorder : public gui3::Renderer {
public:
    using Renderer::addPrimitive;
    // Only the text writes vertices here, so the count tells whether it was painted before.
    void addPrimitive(gui3::Canvas& canvas, gui3::primitives::Gradient gradient) const override {
        log.push_back(canvas.getVertexCount() == 0 ? "gradient under the text" : "gradient over the text");
        gradients.push_back(gradient);
    }
    // Keeps the thickness as the field passed it, sign included, for the paint test to check.
    void addPrimitive(gui3::Canvas&, gui3::primitives::Outline outline) const override {
        log.push_back("outline");
        thickness = outline.getThickness();
    }
    void addPrimitive(gui3::Canvas&, gui3::primitives::Box box) const override {
        log.push_back(box.testFlag(gui3::primitives::Box::Focused) ? "focused box" : "box");
    }
    // The renderer's paint methods are const, so what they record has to be mutable.
    mutable std::vector<std::string> log;
    mutable std::vector<gui3::primitives::Gradient> gradients;
    mutable float thickness = 0;
};

class TextFieldTest : public ::testing::Test {
protected:
    // The window must be open before the field can join its root container and before a pointer
    // driver can be made. The callback comes after the placement, so events holds only what
    // follows it.
    void SetUp() override {
        gltest::pinLoadedDrivers();
        interface = app.open();
        ASSERT_NE(interface, nullptr);
        interface->process();
        field->setRect(10, 10, 300, 30);
        interface->getRootContainer().add(field);
        field->addEventCallback([this](TextField::Event event) { events.push_back(event); }, 15, 0);
        pointer = std::make_unique<guitest::PointerDriver>(*interface);
    }

    // The text placed by the piece: the x of the character's left edge.
    float characterX(std::uint32_t index) const {
        return field->getPiece().getSelectionBox(index, 0).left + 10;
    }
    std::vector<std::string> paintLog() {
        // The recorder is local, so the field must drop it before the return; the log is copied
        // out.
        PaintRecorder recorder;
        field->setRendererOverride(&recorder);
        field->performRepaint();
        field->setRendererOverride(nullptr);
        return recorder.log;
    }

    guitest::TestApplication app{R"({"gui": {"widgets": {"textField": {"margins": [4, 2],
        "selection": {"topColor": [1, 2, 3], "bottomColor": [4, 5, 6, 7], "outlineThickness": 1.5}}}}})"};
    gui3::Interface* interface = nullptr;
    std::shared_ptr<TextField> field = std::make_shared<TextField>("Glassmeadow");
    std::unique_ptr<guitest::PointerDriver> pointer;
    Events events;
};

TEST_F(TextFieldTest, MarginsFromTheConfiguration) {
    // The margins count on both sides: 300 - 2 * 4 = 292 and 30 - 2 * 2 = 26.
    EXPECT_EQ(field->getPiece().getRect(), sf::FloatRect(4, 2, 292, 26));
}

TEST_F(TextFieldTest, KeysAndTextFromTheWindowWhileFocused) {
    field->acquireFocus();
    // The initial text has 11 characters, so this is its end and the typed x is appended.
    field->setCursorPosition(11);
    pointer->getPoster().key(true, XK_x);
    pointer->getPoster().key(false, XK_x);
    // X events arrive some time after they are posted, so the test processes them until the text
    // shows the effect. Each wait also makes sure that the next keys start from a known state.
    ASSERT_TRUE(guitest::processUntil(*interface, [&] { return field->getText() == "Glassmeadowx"; }));
    pointer->getPoster().key(true, XK_Shift_L);
    // Events posted while Shift is down have to carry its bit, as a real keyboard's would. Two
    // steps left from 12 give the end 10.
    pointer->getPoster().key(true, XK_Left, shiftMask);
    pointer->getPoster().key(true, XK_Left, shiftMask);
    pointer->getPoster().key(false, XK_Shift_L, shiftMask);
    ASSERT_TRUE(guitest::processUntil(*interface, [&] { return field->getSelectionEnd() == 10; }));
    EXPECT_EQ(field->getSelectionStart(), 12u);
    // The selection from 10 to 12 holds w and x, and a single backspace removes both.
    pointer->getPoster().key(true, XK_BackSpace);
    ASSERT_TRUE(guitest::processUntil(*interface, [&] { return field->getText() == "Glassmeado"; }));
}

TEST_F(TextFieldTest, PressPlacesTheCursorAndDragSelects) {
    // One pixel past the left edge of a character is nearest to the position before it, so the
    // press gives 2 and the end of the drag gives 5. Measuring the edges keeps the test
    // independent of the font's widths.
    const int second = static_cast<int>(characterX(2) + 1);
    const int fifth = static_cast<int>(characterX(5) + 1);
    ASSERT_TRUE(pointer->drag({second, 25}, {fifth, 25}));
    EXPECT_EQ(field->getSelectionStart(), 2u);
    EXPECT_EQ(field->getSelectionEnd(), 5u);
    // Over the whole drag, a cursor move is reported just once, however many steps the pointer
    // makes.
    EXPECT_EQ(std::count(events.begin(), events.end(), moved), 1);
    // A right press changes nothing.
    ASSERT_TRUE(pointer->click({second, 25}, 3));
    EXPECT_EQ(field->getSelectionEnd(), 5u);
}

TEST_F(TextFieldTest, PaintOrderWhenFocused) {
    EXPECT_EQ(paintLog(), std::vector<std::string>{"box"});
    field->acquireFocus();
    ASSERT_TRUE(field->isFocused());
    field->setCursorPosition(3);
    // With start and end equal, the gradient is the cursor and is painted on top of the text. With
    // a range selected it becomes the background of the characters and has to come before them.
    EXPECT_EQ(paintLog(), (std::vector<std::string>{"focused box", "gradient over the text", "outline"}));
    field->setSelection(1, 4);
    EXPECT_EQ(paintLog(), (std::vector<std::string>{"focused box", "gradient under the text", "outline"}));
    // A separate recorder is needed because paintLog returns only the order, not the thickness or
    // the gradients.
    PaintRecorder recorder;
    field->setRendererOverride(&recorder);
    field->performRepaint();
    // The configured 1.5 reaches the outline with its sign reversed.
    EXPECT_EQ(recorder.thickness, -1.5f);
    ASSERT_EQ(recorder.gradients.size(), 1u);
    // The top colour is configured with three components and gets alpha 255; the bottom colour
    // brings its own alpha of 7.
    EXPECT_EQ(recorder.gradients[0].getFirstColor(), sf::Color(1, 2, 3, 255));
    EXPECT_EQ(recorder.gradients[0].getSecondColor(), sf::Color(4, 5, 6, 7));
    // The field outlives this recorder, so it must not keep pointing to it.
    field->setRendererOverride(nullptr);
}

}  // namespace
