#pragma once

#include <string>

namespace platform {

// The per-user folders that play the roles of profile, roaming and local application data.
// Each answer has no trailing slash; an empty answer means the folder could not be found.
class UserFolders {
public:
    virtual ~UserFolders() = default;
    virtual std::string profile() const = 0;
    virtual std::string roamingData() const = 0;
    virtual std::string localData() const = 0;
};

// From the environment: $HOME (or the password database), $XDG_CONFIG_HOME or ~/.config,
// $XDG_DATA_HOME or ~/.local/share. Read at every call.
class EnvironmentUserFolders : public UserFolders {
public:
    std::string profile() const override;
    std::string roamingData() const override;
    std::string localData() const override;
};

// Fixed answers for tests.
class FakeUserFolders : public UserFolders {
public:
    FakeUserFolders(std::string profile, std::string roaming, std::string local)
        : profileFolder(std::move(profile)),
          roamingFolder(std::move(roaming)),
          localFolder(std::move(local)) {}
    std::string profile() const override { return profileFolder; }
    std::string roamingData() const override { return roamingFolder; }
    std::string localData() const override { return localFolder; }

private:
    std::string profileFolder, roamingFolder, localFolder;
};

const UserFolders& systemUserFolders();

}  // namespace platform
