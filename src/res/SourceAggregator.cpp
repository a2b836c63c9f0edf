/*
 * Combines an ordered list of child sources into one source. The entries in sources carry order,
 * label and event handle, and are what the editing methods work on; publish copies just their
 * source pointers into children, which the request methods walk. A change to which sources there
 * are, or to their order, must therefore end with publish, after sort where the order may have
 * changed, or requests go on seeing the old list. Events take no part in this: a child's callback
 * fires them again here directly.
 */
#include "res/SourceAggregator.h"

#include <algorithm>

namespace res {

// Publishes an empty list at once, so that children is never null and requests can dereference it
// without a test.
SourceAggregator::SourceAggregator() { publish(); }

// The callbacks behind the entries' handles capture this, so the entries go while the object is
// still whole.
SourceAggregator::~SourceAggregator() { sources.clear(); }

void SourceAggregator::addSource(std::shared_ptr<AbstractSource> source, std::int32_t order,
                                 std::string label) {
    // Adding a source a second time changes nothing, not even its order or label; setSourceOrder
    // and setSourceLabel are for that.
    if (!source || hasSource(*source)) return;
    SourceEntry entry{source, order, std::move(label), {}};
    entry.handle = source->addCallback([this](ResourceEvent event) { fireEvent(std::move(event)); },
                                       AllResourceEvents, 0);
    sources.push_back(std::move(entry));
    // With orders 0 and 5 present, a new source of order 0 lands between them: after its equal,
    // before the 5.
    sort();
    publish();
}

void SourceAggregator::removeSource(AbstractSource& source) {
    auto it = findSource(source);
    if (it == sources.end()) return;
    sources.erase(it);
    // Until this call the published list still holds a share of the removed source, so the
    // reference passed in stays valid up to here.
    publish();
}

void SourceAggregator::clearSources() {
    while (!sources.empty()) sources.erase(sources.begin());
    publish();
}

bool SourceAggregator::hasSource(const AbstractSource& source) const {
    return findSource(source) != sources.end();
}

std::int32_t SourceAggregator::getSourceOrder(const AbstractSource& source) const {
    auto it = findSource(source);
    // The 0 for an unknown source looks like a real order; hasSource tells them apart.
    return it == sources.end() ? 0 : it->order;
}

void SourceAggregator::setSourceOrder(const AbstractSource& source, std::int32_t order) {
    auto it = findSource(source);
    if (it == sources.end()) return;
    it->order = order;
    sort();
    publish();
}

// Labels are not part of the published list, so nothing is sorted or published here.
void SourceAggregator::setSourceLabel(const AbstractSource& source, std::string label) {
    auto it = findSource(source);
    if (it != sources.end()) it->label = std::move(label);
}

std::string SourceAggregator::getSourceLabel(const AbstractSource& source) const {
    auto it = findSource(source);
    return it == sources.end() ? std::string() : it->label;
}

// Labels need not be unique: the first entry in the current order wins. An empty label finds a
// source that was added without one.
std::shared_ptr<AbstractSource> SourceAggregator::lookUpSourceByLabel(const std::string& label) const {
    for (const auto& entry : sources) {
        if (entry.label == label) return entry.source;
    }
    return nullptr;
}

std::vector<std::shared_ptr<AbstractSource>> SourceAggregator::getSources() const { return *children; }

bool SourceAggregator::loadResource(const std::string& name, std::vector<char>& data) {
    // Copies the pointer, not the list. Looping over *children itself would leave the loop on a
    // destroyed vector if a child's answer led to publish.
    const auto walk = children;
    for (const auto& source : *walk) {
        if (source->loadResource(name, data)) return true;
    }
    return false;
}

std::unique_ptr<sf::InputStream> SourceAggregator::openStream(const std::string& name) {
    const auto walk = children;
    for (const auto& source : *walk) {
        if (auto stream = source->openStream(name)) return stream;
    }
    return nullptr;
}

bool SourceAggregator::resourceExists(const std::string& name) const {
    const auto walk = children;
    return std::any_of(walk->begin(), walk->end(), [&](const std::shared_ptr<AbstractSource>& source) {
        return source->resourceExists(name);
    });
}

std::vector<std::string> SourceAggregator::getResourceList(std::string path, fs::ListFlags flags) const {
    std::vector<std::string> names;
    const auto walk = children;
    for (const auto& source : *walk) {
        auto childNames = source->getResourceList(path, flags);
        names.insert(names.end(), std::make_move_iterator(childNames.begin()),
                     std::make_move_iterator(childNames.end()));
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first: "b", "a" from
    // one child and "b", "c" from the next become "a", "b", "c".
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string SourceAggregator::resolveToFileName(const std::string& name) const {
    const auto walk = children;
    for (const auto& source : *walk) {
        std::string fileName = source->resolveToFileName(name);
        // An empty answer passes the question on to the next child, unlike in
        // resolveHeldResourceToFileName, where the first holder settles it.
        if (!fileName.empty()) return fileName;
    }
    return {};
}

std::string SourceAggregator::resolveHeldResourceToFileName(const std::string& name) const {
    const auto walk = children;
    for (const auto& source : *walk) {
        // Existence picks the child. Its answer is then returned even when empty, so a file
        // further down that is hidden by this holder is never reported.
        if (!source->resourceExists(name)) continue;
        if (const auto* nested = dynamic_cast<const SourceAggregator*>(source.get())) {
            return nested->resolveHeldResourceToFileName(name);
        }
        return source->resolveToFileName(name);
    }
    return {};
}

void SourceAggregator::pollChanges() {
    // Listeners may add or remove sources while events are fired.
    const auto walk = children;
    for (const auto& source : *walk) source->pollChanges();
}

std::vector<SourceAggregator::SourceEntry>::iterator SourceAggregator::findSource(
    const AbstractSource& source) {
    // Sources are matched by address, so two separate sources with the same content count as
    // different.
    return std::find_if(sources.begin(), sources.end(),
                        [&](const SourceEntry& entry) { return entry.source.get() == &source; });
}

std::vector<SourceAggregator::SourceEntry>::const_iterator SourceAggregator::findSource(
    const AbstractSource& source) const {
    return std::find_if(sources.begin(), sources.end(),
                        [&](const SourceEntry& entry) { return entry.source.get() == &source; });
}

void SourceAggregator::publish() {
    // Builds a fresh list each time, because a walk under way may still be using the old one.
    auto list = std::make_shared<std::vector<std::shared_ptr<AbstractSource>>>();
    list->reserve(sources.size());
    for (const auto& entry : sources) list->push_back(entry.source);
    children = std::move(list);
}

void SourceAggregator::sort() {
    std::stable_sort(sources.begin(), sources.end(),
                     [](const SourceEntry& a, const SourceEntry& b) { return a.order < b.order; });
}

}  // namespace res
