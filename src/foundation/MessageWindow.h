#pragma once

#include <string>

// The error message box. Without a message-box tool it goes to the log and to standard error.
class MessageWindow {
public:
    MessageWindow() = default;
    static void showErrorMessage(const std::string& title, const std::string& message);
};
