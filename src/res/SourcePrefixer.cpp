/*
 * Translates names between a folder prefix and the source mounted under it. Requests for single
 * resources go through translate, which normalises the name, rejects what lies outside the prefix
 * and strips it. Listings take their own path, since they may also ask for folders above the
 * mount, which listAboveMount makes up from the prefix itself. Events travel the other way and
 * gain the prefix.
 */
#include "res/SourcePrefixer.h"

#include "foundation/Utilities.h"

namespace res {
namespace {

// Normalised folder name with one trailing slash; "" for the root.
std::string normalizeFolderName(const std::string& folder) {
    std::string normalized = normalizeResourceName(folder);
    while (!normalized.empty() && normalized.back() == '/') normalized.pop_back();
    return normalized.empty() ? normalized : normalized + "/";
}

}  // namespace

SourcePrefixer::SourcePrefixer(std::shared_ptr<AbstractSource> source, std::string prefix) {
    // The prefix is set before the callback is registered, so that no event is passed on without
    // it.
    setPrefix(std::move(prefix));
    setSource(std::move(source));
}

void SourcePrefixer::setPrefix(std::string newPrefix) { prefix = normalizeFolderName(newPrefix); }

void SourcePrefixer::setSource(std::shared_ptr<AbstractSource> newSource) {
    source = std::move(newSource);
    if (!source) {
        handle.remove();
        return;
    }
    handle = source->addCallback(
        [this](ResourceEvent event) {
            // An event with an empty name, meaning the whole wrapped source, comes out under
            // "mods/" as the mount folder.
            fireEvent({event.type, prefix + event.name});
        },
        AllResourceEvents, 0);
}

bool SourcePrefixer::checkPrefix(const std::string& name) const { return stringStartsWith(name, prefix); }

// With the prefix "mods/ui/", the paths "" and "mods/" pass and "maps/" does not.
bool SourcePrefixer::checkPartialPrefix(const std::string& path) const {
    return stringStartsWith(prefix, path);
}

// Cuts by length alone, so the caller has to check the prefix first.
std::string SourcePrefixer::removePrefix(std::string name) const {
    return name.size() <= prefix.size() ? std::string() : name.substr(prefix.size());
}

bool SourcePrefixer::translate(const std::string& name, std::string& inner) const {
    const std::string normalized = normalizeResourceName(name);
    // A name that normalises to "mods" lies outside the prefix "mods/", because the slash is part
    // of the comparison. On false, inner is left untouched.
    if (!source || !checkPrefix(normalized)) return false;
    inner = removePrefix(normalized);
    return true;
}

bool SourcePrefixer::loadResource(const std::string& name, std::vector<char>& data) {
    std::string inner;
    return translate(name, inner) && source->loadResource(inner, data);
}

std::unique_ptr<sf::InputStream> SourcePrefixer::openStream(const std::string& name) {
    std::string inner;
    return translate(name, inner) ? source->openStream(inner) : nullptr;
}

bool SourcePrefixer::resourceExists(const std::string& name) const {
    std::string inner;
    return translate(name, inner) && source->resourceExists(inner);
}

std::string SourcePrefixer::resolveToFileName(const std::string& name) const {
    std::string inner;
    return translate(name, inner) ? source->resolveToFileName(inner) : std::string();
}

void SourcePrefixer::pollChanges() {
    if (source) source->pollChanges();
}

std::vector<std::string> SourcePrefixer::getResourceList(std::string path, fs::ListFlags flags) const {
    if (!source) return {};
    const std::string folder = normalizeFolderName(path);
    if (checkPrefix(folder)) {
        std::vector<std::string> names = source->getResourceList(folder.substr(prefix.size()), flags);
        // Only full-path names start at the root and need the prefix; others are relative to the
        // listed folder and already right.
        if (hasListFlag(flags, fs::ListFlags::FullPath)) {
            for (auto& name : names) name.insert(0, prefix);
        }
        return names;
    }
    if (checkPartialPrefix(folder)) return listAboveMount(folder, flags);
    return {};
}

// Called only with a source set and a folder strictly above the mount. For the prefix "mods/ui/"
// and the folder "mods/", remainder is "ui/", or "mods/ui/" with full paths.
std::vector<std::string> SourcePrefixer::listAboveMount(const std::string& folder,
                                                        fs::ListFlags flags) const {
    const bool fullPath = hasListFlag(flags, fs::ListFlags::FullPath);
    const bool recursive = hasListFlag(flags, fs::ListFlags::Recursive);
    const std::string remainder = fullPath ? prefix : prefix.substr(folder.size());
    std::vector<std::string> names;
    if (hasListFlag(flags, fs::ListFlags::Directories)) {
        // Each slash ends one folder on the way to the mount: a recursive listing of "" gives
        // "mods" and "mods/ui", a flat one just "mods". Full paths start the search behind the
        // listed folder, so that it does not list itself.
        for (std::size_t slash = remainder.find('/', fullPath ? folder.size() : 0);
             slash != std::string::npos; slash = remainder.find('/', slash + 1)) {
            names.push_back(remainder.substr(0, slash));
            if (!recursive) break;
        }
    }
    // The wrapped source's entries lie at least one folder deeper, so a flat listing ends here.
    if (!recursive) return names;
    for (const auto& name : source->getResourceList("", flags)) names.push_back(remainder + name);
    return names;
}

}  // namespace res
