#pragma once

#include <SFML/System/InputStream.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CallbackManager.h"
#include "foundation/LocalStorage.h"
#include "res/ResourceEvent.h"

namespace res {

// The canonical form of a resource name: backslashes become slashes, runs of slashes
// collapse to one, one leading slash is dropped. Empty names and names starting with
// "$" (special names, not paths) come back unchanged.
std::string normalizeResourceName(std::string name);

// True when the resource name lies below the folder, at any depth, and ends with the extension.
bool isResourceIn(const std::string& name, const std::string& folder, const std::string& extension);

// True when the flag's bit is set in a listing flag set.
inline bool hasListFlag(fs::ListFlags flags, int bit) { return (static_cast<int>(flags) & bit) != 0; }

// Where resources come from. Misses are reported by return values, never by exceptions.
class AbstractSource {
public:
    using Callbacks = CallbackManager<ResourceEvent>;

    AbstractSource() = default;
    AbstractSource(const AbstractSource&) = delete;
    AbstractSource& operator=(const AbstractSource&) = delete;
    virtual ~AbstractSource();

    // On success replaces data with the resource's bytes; on failure leaves it alone.
    virtual bool loadResource(const std::string& name, std::vector<char>& data) = 0;
    virtual std::unique_ptr<sf::InputStream> openStream(const std::string& name);
    virtual bool resourceExists(const std::string& name) const = 0;
    virtual std::vector<std::string> getResourceList(std::string path, fs::ListFlags flags) const = 0;
    // A file-system path holding the resource, or "".
    virtual std::string resolveToFileName(const std::string& name) const;
    virtual void pollChanges();

    Callbacks::Handle addCallback(std::function<void(ResourceEvent)> callback, ResourceEvent::Type mask,
                                  std::int32_t order = 0);
    void fireEvent(ResourceEvent event);

private:
    Callbacks callbacks;
};

}  // namespace res
