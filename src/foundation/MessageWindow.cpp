/*
 * Reports an error's title and text twice, through a logger and on standard error.
 */
#include "foundation/MessageWindow.h"

#include <iostream>

#include "foundation/Logger.h"

void MessageWindow::showErrorMessage(const std::string& title, const std::string& message) {
    Logger log("MessageWindow");
    log.error("{}: {}", title, message);
    std::cerr << title << ": " << message << std::endl;
}
