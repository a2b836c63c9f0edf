/*
 * Sets up what a graphics manager needs in a test: files on disk, an application that serves them
 * as resources, an interface with a widget, and script arrays. The fixture's members build on one
 * another: the folder goes to the application, the application to the interface and the widget to
 * the manager. Tests then drive the manager and read its log lines from the capture.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GraphicsFiles.h"
#include "cfg/Config.h"
#include "client/graphics/GraphicsManager.h"
#include "client/graphics/QORResourceManager.h"
#include "gui3/core/Application.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"
#include "gui3/core/Interface.h"
#include "res/DirectorySource.h"
#include "scriptdata/ArrayContext.h"
#include "support/LogCapture.h"

namespace gfxtest {

// An application whose resources are the client's, over a folder of test files.
class ClientApplication : public gui3::Application {
public:
    explicit ClientApplication(const std::string& folder) {
        resources.setSource(std::make_shared<res::DirectorySource>(folder));
        resources.setTextureAllocator([](const std::string&, const sf::Image& image) {
            // Sizes are in pixels: 100 x 80 asks for a page of its own, 60 x 60 does not.
            return QORResourceManager::TextureAllocation{image.getSize().x >= 64 || image.getSize().y >= 64};
        });
        // Acquired before other images so that it lands at the top left of page 0, where
        // getWhitePixel points at its centre.
        resources.acquireImage(QORResourceManager::IMAGE_NAME_WHITE_PIXEL);
    }

    gui3::res::ResourceManager& getResourceManager() const override { return resources; }
    sf::Texture* getTexture(unsigned int page) const override { return resources.getTexture(page); }
    sf::Vector2f getWhitePixel() const override { return {0.5f, 0.5f}; }
    cfg::Config& getConfig() const override { return config; }

    mutable QORResourceManager resources{512};
    mutable cfg::Config config;
};

// A graphics manager whose owner widget lies in an interface of the client application,
// with an array context and the manager's log lines collected.
class GraphicsTest : public ::testing::Test {
protected:
    GraphicsTest() {
        Logger("GraphicsManager").getSpdLogger()->set_level(spdlog::level::trace);
        interface.getRootContainer().add(widget);
        manager.setArrayContext(&arrays);
        gltest::pinLoadedDrivers();
    }

    // Keep this order: members are destroyed in reverse, so the manager goes before its widget and
    // the folder goes last.
    GraphicsFiles files;
    ClientApplication application{files.folder.string()};
    gui3::Interface interface { &application };
    std::shared_ptr<guitest::ColorWidget> widget = std::make_shared<guitest::ColorWidget>();
    qorc::ArrayContext arrays;
    testsupport::LogCapture log{{"GraphicsManager"}, testsupport::LogCapture::LoggersLevel};
    qor::GraphicsManager manager{*widget};
};

}  // namespace gfxtest
