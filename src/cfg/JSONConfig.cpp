/*
 * Presents a JSON document as configuration values addressed by paths such as "a.b[2].c". A path
 * is first split into typed steps; a read follows them without changing the document, while a
 * write creates or replaces the nodes it needs on the way. Before a write touches anything, its
 * nesting and array growth are checked, so a path refused for either leaves the document as it
 * was. Values pass in and out as text with a type, rendered by getNodeValue and parsed back by
 * setNodeValue.
 */
#include "cfg/JSONConfig.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdlib>

#include "cfg/ConfigFile.h"
#include "cfg/JSONParse.h"
#include "foundation/Error.h"
#include "foundation/Utilities.h"

namespace cfg {

const std::string JSONConfig::LENGTH_NODE = "length";
const std::string JSONConfig::LENGTH_SUFFIX = ".length";

namespace {

using Component = JSONConfig::PathComponent;
[[noreturn]] void throwMalformedPath(const std::string& path, const char* expected) {
    throw Error("Malformed config path \"" + path + "\" (" + expected + ")");
}

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isDigits(const std::string& text) {
    // An empty text has no digit to fail the loop, so "[]" must be refused here.
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The low 32 bits of a decimal number of any length.
uint32_t parseIndex(const std::string& digits) {
    // "305" goes 3, 30, 305.
    uint32_t value = 0;
    for (char c : digits) value = value * 10u + static_cast<uint32_t>(c - '0');
    return value;
}

// The three reserved words are tried first; any other word must be an array index, so "[-1]" and
// "[name]" are refused.
Component bracketComponent(const std::string& path, const std::string& word) {
    if (word == "length") return Component{Component::Type::Length, 0, {}};
    if (word == "keys") return Component{Component::Type::Keys, 0, {}};
    if (word == "type") return Component{Component::Type::TypeQuery, 0, {}};
    if (!isDigits(word)) throwMalformedPath(path, "expected array index");
    return Component{Component::Type::Index, parseIndex(word), {}};
}

Component keyComponent(std::string name) {
    // checkPathString accepts an empty name, so callers must pass at least one character; both do.
    JSONConfig::checkPathString(name);
    return Component{Component::Type::Key, 0, std::move(name)};
}

// Turns one dot-separated piece into steps: "a[2][length]" gives the key a, the index 2 and a
// length step.
void appendPieceComponents(const std::string& path, const std::string& piece, std::vector<Component>& out) {
    if (piece.empty()) throwMalformedPath(path, "expected key name");
    size_t open = piece.find('[');
    if (open == std::string::npos) {
        out.push_back(keyComponent(piece));
        return;
    }
    // A piece that starts with a bracket has no key, so "[0]" at the start of a path addresses an
    // array at the root.
    if (open > 0) out.push_back(keyComponent(piece.substr(0, open)));
    while (open != std::string::npos) {
        size_t close = piece.find(']', open);
        if (close == std::string::npos) throwMalformedPath(path, "expected ']'");
        out.push_back(bracketComponent(path, piece.substr(open + 1, close - open - 1)));
        open = piece.find('[', close);
    }
}

void checkArrayGrowth(const std::string& key, uint64_t size, uint64_t newSize) {
    // The limit is on the growth of one write, not on the total size, so an array that is already
    // large can still be extended.
    if (newSize <= size + JSONConfig::MAX_ARRAY_GROWTH) return;
    throw Error("Config path \"" + key + "\" would grow an array from " + std::to_string(size) + " to " +
                std::to_string(newSize) + " elements");
}

// Arrays and objects that a write makes along its path: one for each member or element
// step, and one for the array of a length word.
uint64_t nestingOfWrite(const std::vector<Component>& path) {
    uint64_t depth = 0;
    for (const auto& component : path) {
        if (component.type != Component::Type::Key && component.type != Component::Type::Index) {
            // Setting a length may create the array itself: "a[3][length]" counts 3, the object
            // holding a, the array for index 3 and the array being sized. "a[keys]" counts only 1.
            if (component.type == Component::Type::Length) ++depth;
            break;
        }
        ++depth;
    }
    return depth;
}

uint64_t parseLength(const Value& value) { return std::strtoull(value.value.c_str(), nullptr, 10); }

uint64_t arraySize(const rapidjson::Value& node) { return node.IsArray() ? node.Size() : 0; }

// Refers to the characters of name without copying them, so the result may be used for a lookup
// while name lives but must not be stored in the document.
rapidjson::Value nameRef(const std::string& name) {
    return rapidjson::Value(rapidjson::StringRef(name.data(), static_cast<rapidjson::SizeType>(name.size())));
}

}  // namespace

JSONConfig::JSONConfig() = default;
JSONConfig::~JSONConfig() = default;

std::vector<JSONConfig::PathComponent> JSONConfig::getPathComponents(const std::string& path) {
    std::vector<PathComponent> components;
    for (const auto& piece : splitString(path, ".", false)) appendPieceComponents(path, piece, components);
    return components;
}

void JSONConfig::checkPathString(const std::string& name) {
    for (char c : name) {
        if (!isNameCharacter(c)) {
            throw Error("Malformed config node name \"" + name + "\" (only A-Z, a-z, 0-9 and _ are allowed)");
        }
    }
}

void JSONConfig::loadFromMemory(const void* data, size_t size) {
    const std::optional<JSONParseError> error = parseJSON(document, static_cast<const char*>(data), size);
    if (!error) return;
    throw Error("Error parsing JSON: " + error->description + " [Error location: character " +
                std::to_string(static_cast<unsigned>(error->offset)) + "]");
}

void JSONConfig::loadFromString(const std::string& text) { loadFromMemory(text.data(), text.size()); }

// No limit is passed, so the default of readConfigFile applies, the largest std::size_t.
void JSONConfig::loadFromFile(const std::string& path) { loadFromString(readConfigFile(path)); }

std::string JSONConfig::saveToString(Style style) const {
    rapidjson::StringBuffer buffer;
    if (style == Indented) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 4);
        document.Accept(writer);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

Value JSONConfig::readValue(const std::string& key) const { return readPath(getPathComponents(key)); }

void JSONConfig::writeValue(const std::string& key, Value value) {
    writePath(key, getPathComponents(key), value);
}

Value JSONConfig::getNodeValue(const Node& node) {
    if (node.IsBool()) return Value{Value::Bool, node.GetBool() ? "true" : "false"};
    if (node.IsDouble()) return Value{Value::Float, formatFloat(node.GetDouble())};
    // Must precede the unsigned test, since a small positive number passes both. Only numbers from
    // 9223372036854775808 up reach the next line.
    if (node.IsInt64()) return Value{Value::Integer, formatInteger(node.GetInt64())};
    if (node.IsUint64()) return Value{Value::Integer, formatUnsigned(node.GetUint64())};
    if (node.IsString()) return Value{Value::String, std::string(node.GetString(), node.GetStringLength())};
    // Null, arrays and objects have no text of their own.
    return Value{};
}

int32_t JSONConfig::getNodeType(const Node& node) {
    // Arrays and objects are told apart here because getNodeValue returns the same default value
    // for both.
    if (node.IsArray()) return Value::Array;
    if (node.IsObject()) return Value::Object;
    return getNodeValue(node).type;
}

void JSONConfig::setNodeValue(Node& node, const Value& value) {
    switch (value.type) {
        case Value::String:
            // Passing the allocator makes the node keep its own copy, as the value's text may not
            // outlive the call.
            node.SetString(value.value.data(), static_cast<rapidjson::SizeType>(value.value.size()),
                           document.GetAllocator());
            break;
        case Value::Bool:
            node.SetBool(value.value == "true");
            break;
        case Value::Integer:
            // "-5" wraps in the unsigned parse and is -5 again after the cast.
            node.SetInt64(static_cast<int64_t>(std::strtoull(value.value.c_str(), nullptr, 10)));
            break;
        case Value::Float: {
            // JSON has no infinity or NaN; such a number is stored as null so that
            // saving still gives complete JSON text.
            double number = std::strtod(value.value.c_str(), nullptr);
            if (std::isfinite(number)) {
                node.SetDouble(number);
            } else {
                node.SetNull();
            }
            break;
        }
        default:
            // An empty value, as written by Config::unset, lands here: the member stays in the
            // document as null, and reading it gives the default value again.
            node.SetNull();
    }
}

Value JSONConfig::readPath(const std::vector<PathComponent>& path) const {
    using Type = PathComponent::Type;
    size_t count = path.size();
    // A type query on another query word is answered from the path alone, so "a[length][type]" is
    // an integer even when a does not exist. The walk below could not do this, because its length
    // step returns at once.
    if (count >= 2 && path[count - 1].type == Type::TypeQuery) {
        Type before = path[count - 2].type;
        if (before == Type::Length || before == Type::TypeQuery) return makeIntegerValue(Value::Integer);
        if (before == Type::Keys) return makeIntegerValue(Value::Array);
    }

    const Node* node = &document;
    // Set by a keys step, which leaves node on the object; a following index then picks a member's
    // name instead of an element, so "a[keys][1]" is the name of the second member.
    bool keysMode = false;
    for (const auto& component : path) {
        switch (component.type) {
            case Type::Key: {
                if (!node->IsObject()) return Value{};
                auto member = node->FindMember(nameRef(component.name));
                if (member == node->MemberEnd()) return Value{};
                node = &member->value;
                break;
            }
            case Type::Index:
                if (keysMode) {
                    // The iterator arithmetic below does no bounds check. With one member, index 1
                    // is refused because 1 <= 1.
                    if (!node->IsObject() || node->MemberCount() <= component.index) return Value{};
                    const Node& name = (node->MemberBegin() + component.index)->name;
                    return makeStringValue(std::string(name.GetString(), name.GetStringLength()));
                }
                if (!node->IsArray() || node->Size() <= component.index) return Value{};
                node = &(*node)[component.index];
                break;
            case Type::Length:
                // "a[keys][length]" counts the members of an object, while "a[length]" counts the
                // elements of an array; the length of an object without keys gives the default
                // value.
                if (keysMode && node->IsObject())
                    return Value{Value::Integer, formatUnsigned(node->MemberCount())};
                if (!keysMode && node->IsArray()) return Value{Value::Integer, formatUnsigned(node->Size())};
                return Value{};
            case Type::Keys:
                if (keysMode || !node->IsObject()) return Value{};
                keysMode = true;
                break;
            case Type::TypeQuery:
                if (keysMode) return Value{};
                return makeIntegerValue(getNodeType(*node));
        }
    }
    // A path that ends on an array or object gives the default value, since only scalars have
    // text.
    return getNodeValue(*node);
}

// Walks the path as writePath will, but changes nothing. A null node stands for a place the write
// would have to create, where any array starts at size 0.
void JSONConfig::checkGrowth(const std::string& key, const std::vector<PathComponent>& path,
                             const Value& value) const {
    using Type = PathComponent::Type;
    const Node* node = &document;
    for (const auto& component : path) {
        // Taken before the step moves node, because the index and length cases need the size of
        // the array they act on.
        uint64_t size = node != nullptr ? arraySize(*node) : 0;
        switch (component.type) {
            case Type::Key: {
                if (node == nullptr || !node->IsObject()) {
                    node = nullptr;
                    // Leaves only the switch: later steps still need checking, since an index
                    // below a missing key can also ask for a huge array.
                    break;
                }
                auto member = node->FindMember(nameRef(component.name));
                node = member == node->MemberEnd() ? nullptr : &member->value;
                break;
            }
            case Type::Index:
                // Added in 64 bits, so index 4294967295 asks for 4294967296 elements instead of
                // wrapping to 0.
                checkArrayGrowth(key, size, uint64_t{component.index} + 1);
                // An index below size proves that node is a real array, as size is 0 otherwise.
                node = component.index < size ? &(*node)[component.index] : nullptr;
                break;
            case Type::Length:
                // setArrayLength ignores other value types, so they cause no growth.
                if (value.type == Value::Integer) checkArrayGrowth(key, size, parseLength(value));
                return;
            case Type::Keys:
            case Type::TypeQuery:
                return;
        }
    }
}

void JSONConfig::writePath(const std::string& key, const std::vector<PathComponent>& path,
                           const Value& value) {
    using Type = PathComponent::Type;
    // A deeper document could not be loaded again once saved, and its save would recurse
    // once per level.
    if (nestingOfWrite(path) > MAX_NESTING_DEPTH) {
        throw Error("Config path \"" + key + "\" would nest arrays and objects deeper than " +
                    std::to_string(MAX_NESTING_DEPTH) + " levels");
    }
    // Must run before the loop, which changes the document from its first step and cannot undo it.
    checkGrowth(key, path, value);
    auto& allocator = document.GetAllocator();
    Node* node = &document;
    for (const auto& component : path) {
        switch (component.type) {
            case Type::Key: {
                // A node of another type is replaced and its content lost: writing "a.b" while a
                // holds 5 turns a into an object.
                if (!node->IsObject()) node->SetObject();
                auto member = node->FindMember(nameRef(component.name));
                if (member == node->MemberEnd()) {
                    // The new member needs its own copy of the name, because the path components
                    // are gone after the write.
                    node->AddMember(Node(component.name.data(),
                                         static_cast<rapidjson::SizeType>(component.name.size()), allocator),
                                    Node(), allocator);
                    // Adding may move the member storage, so the iterator is taken afresh; the new
                    // member is the last one.
                    member = node->MemberEnd() - 1;
                }
                node = &member->value;
                break;
            }
            case Type::Index:
                // Like a key step, this discards a node of the wrong type. Gaps are filled with
                // null: writing index 3 of a one-element array appends three elements.
                if (!node->IsArray()) node->SetArray();
                while (node->Size() <= component.index) node->PushBack(Node(), allocator);
                // Taken only after the appends, which may move the elements.
                node = &(*node)[component.index];
                break;
            case Type::Length:
                setArrayLength(*node, value);
                return;
            case Type::Keys:
            case Type::TypeQuery:
                return;
        }
    }
    setNodeValue(*node, value);
}

// Shrinks or extends an array to the given length. It sets no limit of its own, so checkGrowth
// must have passed first.
void JSONConfig::setArrayLength(Node& node, const Value& value) {
    if (value.type != Value::Integer) return;
    uint64_t length = parseLength(value);
    // A length of 0 therefore still turns a missing or scalar node into an empty array.
    if (!node.IsArray()) node.SetArray();
    auto& allocator = document.GetAllocator();
    // Cutting five elements to 2 erases indexes 2 to 4; a longer length appends nulls instead.
    if (node.Size() > length) node.Erase(node.Begin() + length, node.End());
    while (node.Size() < length) node.PushBack(Node(), allocator);
}

}  // namespace cfg
