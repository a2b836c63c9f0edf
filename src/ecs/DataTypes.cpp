/*
 * Translates between field types or mutabilities and their names, through fixed tables and
 * comparisons that ignore case.
 */
#include "ecs/DataTypes.h"

#include <array>
#include <cctype>

#include "foundation/Utilities.h"

namespace ecs::data {

TypeInfo getTypeInfo(Type type) {
    // The rows are indexed by the numeric value of Type, so their order must follow the enum.
    static constexpr std::array<TypeInfo, 9> infos{{
        {"Bool", 1, 1, true},
        {"Int8", 1, 1, true},
        {"Int16", 2, 2, true},
        {"Int32", 4, 4, true},
        {"Int64", 8, 8, true},
        {"Float", 8, 8, true},
        {"String", 1, 1, true},
        {"RefList", 1, 1, true},
        {"LegacyTable", 1, 1, true},
    }};
    // Types may arrive as plain integers, so values outside the table, Invalid (-1) included, are
    // caught before indexing.
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= static_cast<int32_t>(infos.size())) return {"Unknown", 1, 1, false};
    return infos[static_cast<std::size_t>(index)];
}

Mutability stringToMutability(const std::string& text) {
    static const std::array<std::pair<const char*, Mutability>, 3> names{{
        {"Direct", Mutability::Direct},
        {"Modifier", Mutability::Modifier},
        {"Constant", Mutability::Constant},
    }};
    for (const auto& [name, mutability] : names) {
        if (equalsIgnoreCase(text, name)) return mutability;
    }
    return Mutability::Direct;
}

namespace priv {
bool CaseInsensitiveComparator::operator()(const std::string& a, const std::string& b) const {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // The cast matters: tolower is undefined for negative values other than EOF, which a plain
        // char above 127 can give.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    // When one text is a prefix of the other, the shorter sorts first. Texts equal but for case
    // order neither way, so the map treats them as one key.
    return a.size() < b.size();
}
}  // namespace priv

const FieldType::SpecialTypeMap& FieldType::getSpecialFieldTypes() {
    // An entity ID is stored as a Float and a table as a String; the semantics are what tells them
    // apart from plain fields.
    static const SpecialTypeMap types{
        {"EntityID", FieldType{Type::Float, Semantics::EntityID}},
        {"Table", FieldType{Type::String, Semantics::Table}},
    };
    return types;
}

}  // namespace ecs::data
