#pragma once

#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "gui3/core/FontSheet.h"

namespace gfxtest {

// A temporary folder holding a 3 x 2 PNG (gfx/a.png), a 2 x 1 raw RGBA image (gfx/raw.bin),
// a glyph sheet (font.png) and a file that is no image (text.txt). Removed with the object.
class GraphicsFiles {
public:
    GraphicsFiles() {
        std::random_device random;
        folder = std::filesystem::temp_directory_path() / ("gm-gfx-" + std::to_string(random()));
        std::filesystem::create_directories(folder / "gfx" / "b");
        sf::Image png;
        png.create(3, 2, sf::Color(10, 20, 30, 255));
        png.setPixel(2, 1, sf::Color(1, 2, 3, 4));
        png.saveToFile((folder / "gfx" / "a.png").string());
        png.saveToFile((folder / "gfx" / "b" / "c.png").string());
        png.saveToFile((folder / "gfxb.png").string());
        write("gfx/raw.bin", rawImage());
        testfont::makeSheet().saveToFile((folder / "font.png").string());
        write("text.txt", "not an image");
    }
    ~GraphicsFiles() { std::filesystem::remove_all(folder); }
    GraphicsFiles(const GraphicsFiles&) = delete;
    GraphicsFiles& operator=(const GraphicsFiles&) = delete;

    // The raw form: magic 0x89008901, width 2, height 1, then two RGBA pixels.
    static std::string rawImage() {
        const std::vector<std::uint8_t> bytes = {0x01, 0x89, 0x00, 0x89, 2, 0,   0, 0, 1,   0,
                                                 0,    0,    255,  0,    0, 255, 0, 0, 255, 128};
        return std::string(bytes.begin(), bytes.end());
    }

    void write(const std::string& name, const std::string& content) const {
        std::ofstream(folder / name, std::ios::binary) << content;
    }

    std::filesystem::path folder;
};

}  // namespace gfxtest
