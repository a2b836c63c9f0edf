/*
 * Declares an editable text widget whose state is two byte offsets into the string held by its
 * text piece. The first offset is the anchor and the second is the moving end, from which relative
 * moves start; they may stand in either order, and when they are equal nothing is selected. The
 * one-sided setters and the cursor setter all go through setSelection(), and relative moves go
 * through handleAbsoluteMove().
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/CallbackManager.h"
#include "gui3/core/MouseMonitor.h"
#include "gui3/core/Text.h"
#include "gui3/core/Widget.h"

namespace gui3 {

// A single-line editor of a byte string: a cursor and an optional selection, edited from
// key and text events and by the left mouse button, reported through its own events.
class TextField : public Widget {
public:
    // Distinct bits, so that the mask given to addEventCallback() can name several at once:
    // TextChanged | CursorMoved is 9.
    enum Event : int { TextChanged = 1, TextEdited = 2, SelectionChanged = 4, CursorMoved = 8 };

    TextField();
    explicit TextField(std::string text);
    ~TextField() override;

    CallbackManager<Event>::Handle addEventCallback(std::function<void(Event)> callback, int mask, int order);
    void fireEvent(Event event);

    std::string getText() const { return piece->getString(); }
    std::uint32_t getSelectionStart() const { return selectionStart; }
    std::uint32_t getSelectionEnd() const { return selectionEnd; }
    // Left and right are the two offsets in ascending order, whichever way the selection was made:
    // start 7 and end 3 give left 3, right 7 and length 4.
    std::uint32_t getSelectionLeft() const { return std::min(selectionStart, selectionEnd); }
    std::uint32_t getSelectionRight() const { return std::max(selectionStart, selectionEnd); }
    std::uint32_t getSelectionLength() const { return getSelectionRight() - getSelectionLeft(); }
    bool isSelectionLeft() const { return selectionEnd < selectionStart; }
    bool isTextSelected() const { return selectionEnd != selectionStart; }

    void setSelection(std::uint32_t start, std::uint32_t end);
    void setSelectionStart(std::uint32_t start) { setSelection(start, selectionEnd); }
    void setSelectionEnd(std::uint32_t end) { setSelection(selectionStart, end); }
    void setCursorPosition(std::uint32_t position) { setSelection(position, position); }
    void setText(std::string text);
    void replaceSelectedText(const std::string& text);

    void handleAbsoluteMove(std::int64_t index);
    // Widened to signed 64 bits before adding, so a step left from 0 arrives as -1 instead of
    // wrapping to a huge offset.
    void handleRelativeMove(std::int64_t delta) { handleAbsoluteMove(std::int64_t{selectionEnd} + delta); }
    void handleDelete();
    void handleBackspace();
    void handleKeyEvent(KeyEvent event);
    void updateConfig();

    const pieces::Text& getPiece() const { return *piece; }

protected:
    void onRepaint(Canvas& canvas) override;

private:
    std::uint32_t textLength() const { return static_cast<std::uint32_t>(piece->getString().size()); }
    void handlePress(MouseEvent event);
    void handleDrag(MouseEvent event);
    void paintSelection(Canvas& canvas) const;

    pieces::Text* piece = nullptr;
    CallbackManager<Event> eventCallbacks;
    std::uint32_t selectionStart = 0;
    std::uint32_t selectionEnd = 0;
    bool shiftHeld = false;
    MouseMonitor mouseMonitor;
};

}  // namespace gui3
