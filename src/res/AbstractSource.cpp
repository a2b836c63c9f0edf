/*
 * Supplies the name handling and default behaviour that resource sources share. A concrete source
 * has to implement loading, existence and listing; by default streams are built on loadResource(),
 * and events pass through one callback list that is filtered by event type.
 */
#include "res/AbstractSource.h"

#include "foundation/OwningInputStream.h"

namespace res {

std::string normalizeResourceName(std::string name) {
    if (name.empty() || name.front() == '$') return name;
    std::string result;
    result.reserve(name.size());
    for (char c : name) {
        if (c == '\\') c = '/';
        // Backslashes are already slashes here, so mixed runs collapse too: "\a\/b" gives "/a/b",
        // and the erase below leaves "a/b".
        if (c == '/' && !result.empty() && result.back() == '/') continue;
        result.push_back(c);
    }
    if (!result.empty() && result.front() == '/') result.erase(0, 1);
    return result;
}

bool isResourceIn(const std::string& name, const std::string& folder, const std::string& extension) {
    // The added slash keeps "maps2/x" out of the folder "maps".
    return name.starts_with(folder + "/") && name.ends_with(extension);
}

AbstractSource::~AbstractSource() = default;

std::unique_ptr<sf::InputStream> AbstractSource::openStream(const std::string& name) {
    std::vector<char> data;
    if (!loadResource(name, data)) return nullptr;
    return std::make_unique<OwningMemoryStream>(std::move(data));
}

std::string AbstractSource::resolveToFileName(const std::string&) const { return {}; }

void AbstractSource::pollChanges() {}

AbstractSource::Callbacks::Handle AbstractSource::addCallback(std::function<void(ResourceEvent)> callback,
                                                              ResourceEvent::Type mask, std::int32_t order) {
    return callbacks.addCallback(std::move(callback), mask, order);
}

void AbstractSource::fireEvent(ResourceEvent event) { callbacks.fireCallback(event.type, event); }

}  // namespace res
