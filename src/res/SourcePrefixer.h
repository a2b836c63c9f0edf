#pragma once

#include <memory>
#include <string>
#include <vector>

#include "res/AbstractSource.h"

namespace res {

// Mounts another source under a folder prefix: "mods/a.png" here is "a.png" there.
// Events of the wrapped source come out with the prefix in front of their names.
class SourcePrefixer : public AbstractSource {
public:
    explicit SourcePrefixer(std::shared_ptr<AbstractSource> source = nullptr, std::string prefix = "");

    // "" for no prefix, otherwise a normalised folder name ending in exactly one slash.
    void setPrefix(std::string prefix);
    const std::string& getPrefix() const { return prefix; }
    void setSource(std::shared_ptr<AbstractSource> source);
    const std::shared_ptr<AbstractSource>& getSource() const { return source; }

    bool checkPrefix(const std::string& name) const;
    // True when the path names the mount folder or a folder above it.
    bool checkPartialPrefix(const std::string& path) const;
    std::string removePrefix(std::string name) const;

    bool loadResource(const std::string& name, std::vector<char>& data) override;
    std::unique_ptr<sf::InputStream> openStream(const std::string& name) override;
    bool resourceExists(const std::string& name) const override;
    std::vector<std::string> getResourceList(std::string path, fs::ListFlags flags) const override;
    std::string resolveToFileName(const std::string& name) const override;
    void pollChanges() override;

private:
    // The wrapped source's name for a name of this source, or false when it lies outside.
    bool translate(const std::string& name, std::string& inner) const;
    std::vector<std::string> listAboveMount(const std::string& path, fs::ListFlags flags) const;

    std::shared_ptr<AbstractSource> source;
    std::string prefix;
    Callbacks::ScopedHandle handle;
};

}  // namespace res
