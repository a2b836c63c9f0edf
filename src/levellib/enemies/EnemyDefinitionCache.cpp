/*
 * Finds a definition by name, then by level, and runs the reader only when that pair has no entry
 * yet.
 */
#include "levellib/enemies/EnemyDefinitionCache.h"

namespace ossar {

const EnemyDefinition& EnemyDefinitionCache::Get(const Ref<XMLDoc>& source, std::u16string_view name,
                                                 int32_t level, const Reader& read) {
    if (source != source_) {
        // References handed out earlier die here, so none may be kept across a change of document.
        byName_.clear();
        source_ = source;
    }
    auto named = byName_.find(name);
    if (named == byName_.end())
        named = byName_.emplace(String(name), std::map<int32_t, EnemyDefinition>()).first;
    auto& levels = named->second;
    auto found = levels.find(level);
    if (found == levels.end()) found = levels.emplace(level, read()).first;
    return found->second;
}

}  // namespace ossar
