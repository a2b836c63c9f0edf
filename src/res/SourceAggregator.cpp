#include "res/SourceAggregator.h"

#include <algorithm>

namespace res {

SourceAggregator::~SourceAggregator() { sources.clear(); }

void SourceAggregator::addSource(std::shared_ptr<AbstractSource> source, std::int32_t order,
                                 std::string label) {
    if (!source || hasSource(*source)) return;
    SourceEntry entry{source, order, std::move(label), {}};
    entry.handle = source->addCallback([this](ResourceEvent event) { fireEvent(std::move(event)); },
                                       AllResourceEvents, 0);
    sources.push_back(std::move(entry));
    sort();
}

void SourceAggregator::removeSource(AbstractSource& source) {
    auto it = findSource(source);
    if (it != sources.end()) sources.erase(it);
}

void SourceAggregator::clearSources() {
    while (!sources.empty()) sources.erase(sources.begin());
}

bool SourceAggregator::hasSource(const AbstractSource& source) const {
    return findSource(source) != sources.end();
}

std::int32_t SourceAggregator::getSourceOrder(const AbstractSource& source) const {
    auto it = findSource(source);
    return it == sources.end() ? 0 : it->order;
}

void SourceAggregator::setSourceOrder(const AbstractSource& source, std::int32_t order) {
    auto it = findSource(source);
    if (it == sources.end()) return;
    it->order = order;
    sort();
}

void SourceAggregator::setSourceLabel(const AbstractSource& source, std::string label) {
    auto it = findSource(source);
    if (it != sources.end()) it->label = std::move(label);
}

std::string SourceAggregator::getSourceLabel(const AbstractSource& source) const {
    auto it = findSource(source);
    return it == sources.end() ? std::string() : it->label;
}

std::shared_ptr<AbstractSource> SourceAggregator::lookUpSourceByLabel(const std::string& label) const {
    for (const auto& entry : sources) {
        if (entry.label == label) return entry.source;
    }
    return nullptr;
}

std::vector<std::shared_ptr<AbstractSource>> SourceAggregator::getSources() const {
    std::vector<std::shared_ptr<AbstractSource>> result;
    result.reserve(sources.size());
    for (const auto& entry : sources) result.push_back(entry.source);
    return result;
}

bool SourceAggregator::loadResource(const std::string& name, std::vector<char>& data) {
    for (const auto& entry : sources) {
        if (entry.source->loadResource(name, data)) return true;
    }
    return false;
}

std::unique_ptr<sf::InputStream> SourceAggregator::openStream(const std::string& name) {
    for (const auto& entry : sources) {
        if (auto stream = entry.source->openStream(name)) return stream;
    }
    return nullptr;
}

bool SourceAggregator::resourceExists(const std::string& name) const {
    return std::any_of(sources.begin(), sources.end(),
                       [&](const SourceEntry& entry) { return entry.source->resourceExists(name); });
}

std::vector<std::string> SourceAggregator::getResourceList(std::string path, fs::ListFlags flags) const {
    std::vector<std::string> names;
    for (const auto& entry : sources) {
        auto childNames = entry.source->getResourceList(path, flags);
        names.insert(names.end(), std::make_move_iterator(childNames.begin()),
                     std::make_move_iterator(childNames.end()));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string SourceAggregator::resolveToFileName(const std::string& name) const {
    for (const auto& entry : sources) {
        std::string fileName = entry.source->resolveToFileName(name);
        if (!fileName.empty()) return fileName;
    }
    return {};
}

std::string SourceAggregator::resolveHeldResourceToFileName(const std::string& name) const {
    for (const auto& entry : sources) {
        if (!entry.source->resourceExists(name)) continue;
        if (const auto* nested = dynamic_cast<const SourceAggregator*>(entry.source.get())) {
            return nested->resolveHeldResourceToFileName(name);
        }
        return entry.source->resolveToFileName(name);
    }
    return {};
}

void SourceAggregator::pollChanges() {
    // Listeners may add or remove sources while events are fired; walk a copy.
    for (const auto& source : getSources()) source->pollChanges();
}

std::vector<SourceAggregator::SourceEntry>::iterator SourceAggregator::findSource(
    const AbstractSource& source) {
    return std::find_if(sources.begin(), sources.end(),
                        [&](const SourceEntry& entry) { return entry.source.get() == &source; });
}

std::vector<SourceAggregator::SourceEntry>::const_iterator SourceAggregator::findSource(
    const AbstractSource& source) const {
    return std::find_if(sources.begin(), sources.end(),
                        [&](const SourceEntry& entry) { return entry.source.get() == &source; });
}

void SourceAggregator::sort() {
    std::stable_sort(sources.begin(), sources.end(),
                     [](const SourceEntry& a, const SourceEntry& b) { return a.order < b.order; });
}

}  // namespace res
