// The definitions read so far from one document, by enemy name and level. The cache holds the
// document it was read from, so a document in its place (a new game data text, a fresh
// randomised copy) is never taken for it; asked about another document, it starts over.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>

#include "levellib/enemies/EnemyDefinition.h"
#include "levellib/runtime/TextHash.h"
#include "levellib/xml/XMLDoc.h"

namespace ossar {

class EnemyDefinitionCache {
public:
    using Reader = std::function<EnemyDefinition()>;

    // The definition of the name at the level in the source; read calls once per name and level.
    const EnemyDefinition& Get(const Ref<XMLDoc>& source, std::u16string_view name, int32_t level,
                               const Reader& read);

private:
    Ref<XMLDoc> source_;
    // Hashed by name: a set-up asks once per enemy. Nodes keep their place, so a definition handed out
    // stays where it is while others are added.
    std::unordered_map<String, std::map<int32_t, EnemyDefinition>, TextHash, std::equal_to<>> byName_;
};

}  // namespace ossar
