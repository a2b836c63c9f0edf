#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "res/AbstractSource.h"

namespace res {

// Layers child sources by ascending order (equal orders in the order added): the first
// hit wins, listings are merged, and every child's events are fired again here.
//
// A request walks the children as they were when it began, holding a share of each: a child
// that adds, removes or reorders sources while it answers (a script function reading through
// the game) changes what later requests see, never the walk under way.
class SourceAggregator : public AbstractSource {
public:
    struct SourceEntry {
        std::shared_ptr<AbstractSource> source;
        std::int32_t order = 0;
        std::string label;
        Callbacks::ScopedHandle handle;
    };

    SourceAggregator();
    ~SourceAggregator() override;

    void addSource(std::shared_ptr<AbstractSource> source, std::int32_t order = 0, std::string label = "");
    void removeSource(AbstractSource& source);
    void clearSources();
    bool hasSource(const AbstractSource& source) const;
    std::int32_t getSourceOrder(const AbstractSource& source) const;
    void setSourceOrder(const AbstractSource& source, std::int32_t order);
    void setSourceLabel(const AbstractSource& source, std::string label);
    std::string getSourceLabel(const AbstractSource& source) const;
    std::shared_ptr<AbstractSource> lookUpSourceByLabel(const std::string& label) const;
    std::vector<std::shared_ptr<AbstractSource>> getSources() const;

    bool loadResource(const std::string& name, std::vector<char>& data) override;
    std::unique_ptr<sf::InputStream> openStream(const std::string& name) override;
    bool resourceExists(const std::string& name) const override;
    std::vector<std::string> getResourceList(std::string path, fs::ListFlags flags) const override;
    std::string resolveToFileName(const std::string& name) const override;
    void pollChanges() override;

    // The file of the first child that holds the resource (nested aggregators are asked the
    // same way): "" when no child holds it or the holder keeps it in no file of its own.
    // Unlike resolveToFileName, a name that only a folder could take yields nothing.
    std::string resolveHeldResourceToFileName(const std::string& name) const;

private:
    std::vector<SourceEntry>::iterator findSource(const AbstractSource& source);
    std::vector<SourceEntry>::const_iterator findSource(const AbstractSource& source) const;
    void sort();
    // Publishes the entries' sources, in list order, as the list the next requests walk.
    void publish();

    std::vector<SourceEntry> sources;
    // Replaced, never changed, when the entries change: a request keeps the one it started with.
    std::shared_ptr<const std::vector<std::shared_ptr<AbstractSource>>> children;
};

}  // namespace res
