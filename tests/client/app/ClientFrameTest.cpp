#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <string>

#include "ClientTestSupport.h"
#include "SpriteScene.h"
#include "client/app/QORClient.h"

namespace {

using clienttest::ClientTest;

// The scene drawn by a plain render window: cleared to black, then the sprites' vertices with
// the sprite image as the whole texture.
sf::Image plainWindowFrame(std::size_t count) {
    sf::RenderWindow window(sf::VideoMode(spritescene::width, spritescene::height), "plain",
                            sf::Style::Default, sf::ContextSettings(0, 0, 0, 1, 1));
    sf::Texture texture;
    texture.loadFromImage(spritescene::spriteImage());
    const std::vector<sf::Vertex> vertices = spritescene::spriteVertices(count, {0.f, 0.f});
    window.clear(sf::Color::Black);
    window.draw(vertices.data(), vertices.size(), sf::Triangles, &texture);
    sf::Texture copy;
    copy.create(spritescene::width, spritescene::height);
    copy.update(window);
    return copy.copyToImage();
}

std::size_t differingPixels(const sf::Image& a, const sf::Image& b) {
    if (a.getSize() != b.getSize()) return static_cast<std::size_t>(-1);
    std::size_t differing = 0;
    for (unsigned int y = 0; y < a.getSize().y; ++y)
        for (unsigned int x = 0; x < a.getSize().x; ++x) differing += a.getPixel(x, y) != b.getPixel(x, y);
    return differing;
}

using ClientFrameTest = ClientTest;

// The client's frame of a game that fills its window with sprites is exactly what a plain
// window drawing the same vertices shows: nothing behind, over or around the game changes it.
TEST_F(ClientFrameTest, ShowsTheGameExactlyAsAPlainWindowDrawsIt) {
    setGameKey("size",
               "[" + std::to_string(spritescene::width) + ", " + std::to_string(spritescene::height) + "]");
    clienttest::fsys::create_directories(work() / "images");
    ASSERT_TRUE(spritescene::spriteImage().saveToFile((work() / spritescene::imageName).string()));
    for (const std::size_t count : {1u, 3000u}) {
        const std::string screenshot = (work() / ("frame" + std::to_string(count) + ".png")).string();
        writeScript("sprites", spritescene::script(screenshot));
        QORClient client;
        ASSERT_EQ(client.run({"Glassmeadow", "-cqor.game.assets.scripts.init=sprites",
                              "-c" + spritescene::countKey + "=" + std::to_string(count)}),
                  0);
        sf::Image frame;
        ASSERT_TRUE(frame.loadFromFile(screenshot)) << count;
        EXPECT_EQ(differingPixels(frame, plainWindowFrame(count)), 0u) << count << " sprites";
    }
}

}  // namespace
