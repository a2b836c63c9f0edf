#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace ecs::data {

// Storage type of a field. The values cross the C interface as plain integers.
enum class Type : int32_t {
    Invalid = -1,
    Bool = 0,
    Int8 = 1,
    Int16 = 2,
    Int32 = 3,
    Int64 = 4,
    Float = 5,
    String = 6,
    RefList = 7,
    LegacyTable = 8,
};

struct TypeInfo {
    const char* name;
    uint32_t size;
    uint32_t alignment;
    bool valid;
};

// Name, size and alignment of a type; "Unknown" (not valid) for anything else.
TypeInfo getTypeInfo(Type type);

// How a script should read a field whose storage type alone does not say it.
enum class Semantics : int32_t {
    Invalid = -1,
    Plain = 0,
    EntityID = 1,
    Table = 2,
};

enum class Mutability : int32_t {
    Direct = 0,
    Modifier = 1,
    Constant = 2,
};

// Case-insensitive name match; anything else (the empty text too) is Direct.
Mutability stringToMutability(const std::string& text);

namespace priv {
struct CaseInsensitiveComparator {
    bool operator()(const std::string& a, const std::string& b) const;
};
}  // namespace priv

struct FieldType {
    Type dataType = Type::Int32;
    Semantics semantics = Semantics::Plain;

    using SpecialTypeMap = std::map<std::string, FieldType, priv::CaseInsensitiveComparator>;
    // Type names beyond the storage types ("EntityID", "Table"), looked up ignoring case.
    static const SpecialTypeMap& getSpecialFieldTypes();

    bool operator==(const FieldType& other) const = default;
};

// One field value outside the rows. The alternative index is the Type value plus 1.
using Variant = std::variant<std::monostate, bool, int8_t, int16_t, int32_t, int64_t, double, std::string>;

}  // namespace ecs::data
