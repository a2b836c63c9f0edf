/*
 * Adds relative-path helpers to the shared temporary folder; a write appends, so writing twice
 * lengthens the file.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

// A temporary folder with the small file operations the watcher tests perform.
class WatchDir : public testsupport::TempFolder {
public:
    // The base has a data member of this name, which the method hides; the qualified name still
    // reaches it.
    std::string path() const { return testsupport::TempFolder::path; }
    std::string path(const std::string& relative) const { return path() + "/" + relative; }

    void write(const std::string& relative, const std::string& text) const {
        std::ofstream out(path(relative), std::ios::binary | std::ios::app);
        out << text;
    }
    void makeFolder(const std::string& relative) const {
        std::filesystem::create_directories(path(relative));
    }
};
