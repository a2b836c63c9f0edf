/*
 * Edits text held in one text piece, with a selection given by two indices: selectionStart is the
 * anchor and selectionEnd the cursor. Keyboard and mouse callbacks turn input into moves and
 * edits, and setSelection clamps both indices to the text length so that they stay valid when the
 * text shrinks. User edits fire TextChanged and then TextEdited, while a direct setText fires no
 * TextEdited. Painting reads the same indices and shows the selection or cursor only with focus.
 */
#include "gui3/controls/TextField.h"

#include <algorithm>
#include <memory>

#include "cfg/BasicColor.h"
#include "cfg/BasicVector2f.h"
#include "cfg/Config.h"
#include "cfg/SfColor.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/Primitives.h"
#include "gui3/core/Renderer.h"

namespace gui3 {

namespace {

constexpr int everyEvent = 0x7fffffff;
constexpr int allSides = 15;

// Accepted codes fit in one byte, which the conversion to char in handleKeyEvent relies on.
// Control codes that arrive as text, such as 8 or 13, are not inserted.
bool isAcceptedCharacter(std::uint32_t c) { return c >= 32 && c <= 255 && c != 127; }

}  // namespace

TextField::TextField() : mouseMonitor(*this, -50) {
    auto owned = std::make_unique<pieces::Text>();
    piece = owned.get();
    appendPiece(std::move(owned));
    piece->setAlignment(0, 0.5f);
    addStateCallback([this](StateEvent) { repaint(); }, StateEvent::FocusGained | StateEvent::FocusLost, 0);
    addStateCallback([this](StateEvent) { updateConfig(); }, StateEvent::ConfigChanged, 0);
    addMouseCallback([this](MouseEvent event) { handlePress(event); }, MouseEvent::Press, 0);
    addMouseCallback([this](MouseEvent event) { handleDrag(event); }, MouseEvent::Move, 0);
    addKeyboardCallback([this](KeyEvent event) { handleKeyEvent(event); }, everyEvent, 0);
}

TextField::TextField(std::string text) : TextField() { setText(std::move(text)); }

// Drops the subscribers while the other members still exist, since members are destroyed after
// this body.
TextField::~TextField() { eventCallbacks.clear(); }

CallbackManager<TextField::Event>::Handle TextField::addEventCallback(std::function<void(Event)> callback,
                                                                      int mask, int order) {
    return eventCallbacks.addCallback(std::move(callback), mask, order);
}

// The value serves both as the type to match against masks and as the argument passed on.
void TextField::fireEvent(Event event) { eventCallbacks.fireCallback(event, event); }

void TextField::setSelection(std::uint32_t start, std::uint32_t end) {
    const std::uint32_t n = textLength();
    start = std::min(start, n);
    end = std::min(end, n);
    // The comparison follows the clamp, so asking for 9 to 9 in a text of 5 with the cursor
    // already at 5 fires nothing and does not repaint.
    if (start == selectionStart && end == selectionEnd) return;
    selectionStart = start;
    selectionEnd = end;
    fireEvent(SelectionChanged);
    repaint();
}

void TextField::setText(std::string text) {
    piece->setString(std::move(text));
    // Clamps the old indices to the new text before TextChanged goes out: a cursor at 8 moves to 3
    // if the text is now "abc".
    setSelection(selectionStart, selectionEnd);
    fireEvent(TextChanged);
}

// Replacing 1 to 3 of "hello" with "X" gives "hXlo". The cursor ends up before the inserted text,
// at 1, and the typing handler then steps past it. With nothing selected, this is a plain
// insertion.
void TextField::replaceSelectedText(const std::string& text) {
    const std::string current = piece->getString();
    // These limits keep substr from throwing on an index beyond the string.
    const std::size_t left = std::min<std::size_t>(getSelectionLeft(), current.size());
    const std::size_t right = std::min<std::size_t>(getSelectionRight(), current.size());
    piece->setString(current.substr(0, left) + text + current.substr(right));
    setSelection(selectionStart, selectionEnd);
    fireEvent(TextChanged);
    fireEvent(TextEdited);
    setCursorPosition(getSelectionLeft());
}

void TextField::handleAbsoluteMove(std::int64_t index) {
    // The signed 64-bit index lets callers pass one below 0 or one past the end and have it
    // clamped here.
    const auto i = static_cast<std::uint32_t>(std::clamp<std::int64_t>(index, 0, textLength()));
    // From a selection of 2 to 5, Left collapses both ends to 4; with shift held the anchor stays
    // and the result is 2 to 4.
    setSelection(shiftHeld ? selectionStart : i, i);
    // Fires even when the clamp left the cursor where it was.
    fireEvent(CursorMoved);
}

void TextField::handleDelete() {
    if (isTextSelected()) {
        replaceSelectedText("");
        return;
    }
    if (selectionEnd >= textLength()) return;
    std::string text = piece->getString();
    text.erase(selectionEnd, 1);
    // The cursor index needs no change, because the erased character lay after it.
    setText(std::move(text));
    fireEvent(TextEdited);
}

void TextField::handleBackspace() {
    if (isTextSelected()) {
        replaceSelectedText("");
        return;
    }
    if (selectionEnd == 0) return;
    // Saved because setText may clamp selectionEnd. At the end of "abc" it drops from 3 to 2, and
    // stepping back from that value would put the cursor at 1 instead of 2.
    const std::uint32_t end = selectionEnd;
    std::string text = piece->getString();
    text.erase(end - 1, 1);
    setText(std::move(text));
    fireEvent(TextEdited);
    setCursorPosition(end - 1);
}

void TextField::handleKeyEvent(KeyEvent event) {
    switch (event.type) {
        case KeyEvent::Press:
            // The state is remembered between events because mouse presses read it too, so a press
            // with shift held extends the selection.
            if (event.key.isShift()) shiftHeld = true;
            switch (Key::toSFML(event.key)) {
                case sf::Keyboard::Backspace:
                    handleBackspace();
                    break;
                case sf::Keyboard::Delete:
                    handleDelete();
                    break;
                case sf::Keyboard::Left:
                    handleAbsoluteMove(std::int64_t{selectionEnd} - 1);
                    break;
                case sf::Keyboard::Right:
                    handleAbsoluteMove(std::int64_t{selectionEnd} + 1);
                    break;
                default:
                    break;
            }
            break;
        case KeyEvent::Release:
            if (event.key.isShift()) shiftHeld = false;
            break;
        case KeyEvent::Text:
            if (!isAcceptedCharacter(event.character)) break;
            replaceSelectedText(std::string(1, static_cast<char>(event.character)));
            setCursorPosition(getSelectionLeft() + 1);
            break;
    }
}

void TextField::handlePress(MouseEvent event) {
    if (event.button != MouseEvent::Left) return;
    const std::int32_t i = piece->getCharacterAtPosition(event.position);
    // An index of -1 means no character was found, and the selection stays as it is.
    if (i != -1) handleAbsoluteMove(i);
}

void TextField::handleDrag(MouseEvent event) {
    // Move events also come without a button held, and those must not select.
    if (!mouseMonitor.isMouseDown(MouseEvent::Left)) return;
    const std::int32_t i = piece->getCharacterAtPosition(event.position);
    // Only the end follows the pointer, with or without shift; unlike a key move, this fires no
    // CursorMoved.
    if (i != -1) setSelection(selectionStart, static_cast<std::uint32_t>(i));
}

void TextField::updateConfig() {
    // Built on the first call and reused by later ones, for every text field.
    static const cfg::BasicVector2f<false> marginsKey("gui.widgets.textField.margins");
    const sf::Vector2f margins = marginsKey.onGet(config());
    piece->setResizeFunction(Piece::generateResizeFunction(margins.x, margins.y));
}

void TextField::onRepaint(Canvas& canvas) {
    using primitives::Box;
    const bool focused = isFocused();
    const int flags = Box::Background | Box::Dark | (focused ? Box::Focused : 0);
    canvas.getRenderer().addPrimitive(canvas, Box(getBaseRect(), flags, Box::Rectangle));
    // A selection is painted under the text so that it does not cover the characters, while the
    // cursor goes on top.
    if (!focused) {
        piece->paint(canvas);
    } else if (isTextSelected()) {
        paintSelection(canvas);
        piece->paint(canvas);
    } else {
        piece->paint(canvas);
        paintSelection(canvas);
    }
}

void TextField::paintSelection(Canvas& canvas) const {
    static const cfg::BasicColor<false> topKey("gui.widgets.textField.selection.topColor");
    static const cfg::BasicColor<false> bottomKey("gui.widgets.textField.selection.bottomColor");
    static const cfg::BasicColor<false> outlineKey("gui.widgets.textField.selection.outlineColor");
    static const cfg::PrimitiveType<cfg::detail::FloatKey, false> thicknessKey(
        "gui.widgets.textField.selection.outlineThickness");
    const cfg::Config& configuration = config();
    // Without a selection the length is 0 and the box marks the cursor, so both share this drawing
    // code.
    const sf::FloatRect box = piece->getSelectionBox(getSelectionLeft(), getSelectionLength());
    const Renderer& renderer = canvas.getRenderer();
    renderer.addPrimitive(canvas, primitives::Gradient(box, primitives::Gradient::Vertical,
                                                       cfg::toSfColor(topKey.onGet(configuration)),
                                                       cfg::toSfColor(bottomKey.onGet(configuration))));
    const auto thickness = static_cast<float>(configuration.getCachedValue(thicknessKey));
    renderer.addPrimitive(
        canvas,
        primitives::Outline(box, -thickness, cfg::toSfColor(outlineKey.onGet(configuration)), allSides));
}

}  // namespace gui3
