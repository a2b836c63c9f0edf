#pragma once

#include <set>
#include <string>
#include <vector>

#include "foundation/DirectoryObserver.h"
#include "foundation/Logger.h"
#include "res/AbstractSource.h"

namespace res {

// Serves the files below one directory; the resource name is the path relative to it.
// Names that would leave the directory are refused. With polling enabled, observed
// changes of the tree are fired as resource events.
class DirectorySource : public AbstractSource {
public:
    DirectorySource();
    explicit DirectorySource(std::string directory);
    ~DirectorySource() override;

    void setDirectory(std::string directory);
    const std::string& getDirectory() const { return directory; }
    bool isValid() const;
    void setPollingEnabled(bool enabled);
    bool isPollingEnabled() const { return polling; }
    void setEventCoalescence(const fs::DirectoryObserver::CoalescenceSettings& settings);
    const fs::DirectoryObserver::CoalescenceSettings& getEventCoalescence() const;

    std::string addPathPrefix(std::string path) const;
    std::string removePathPrefix(std::string path) const;
    static bool isDisallowedPath(std::string path);
    bool checkValid(const std::string& name) const;

    bool loadResource(const std::string& name, std::vector<char>& data) override;
    std::unique_ptr<sf::InputStream> openStream(const std::string& name) override;
    bool resourceExists(const std::string& name) const override;
    std::vector<std::string> getResourceList(std::string path, fs::ListFlags flags) const override;
    std::string resolveToFileName(const std::string& name) const override;
    void pollChanges() override;

    // 0 when the observer's event type has no resource counterpart.
    static ResourceEvent::Type convertEventType(fs::DirectoryObserver::Event::Type type);

private:
    void updateDirectoryObserver();
    void clearDirectoryObserver();
    void updateDirectoryCache(const std::string& folder);
    // One warning naming the entries a listing had to leave out.
    void warnUnreadable(const std::vector<std::string>& entries) const;
    // Removes the folder and every known folder below it; true when anything went.
    bool forgetFolders(const std::string& folder);
    void handleEvent(const fs::DirectoryObserver::Event& event);

    std::string directory;
    bool polling = false;
    fs::DirectoryObserver observer;
    std::set<std::string> knownFolders;
    mutable Logger log{"DirectorySource"};
};

}  // namespace res
