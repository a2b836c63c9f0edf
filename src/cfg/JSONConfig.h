#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cfg/ConfigSource.h"
#include "cfg/JSONParse.h"

namespace cfg {

// A configuration source over one JSON document in memory. Key names are paths:
// dotted member names, array indices in brackets and the bracket words length, keys
// and type ("a.b[2]", "list[length]", "obj[keys][0]", "x[type]").
class JSONConfig : public ConfigSource {
public:
    static const std::string LENGTH_NODE;
    static const std::string LENGTH_SUFFIX;
    // Deepest nesting of arrays and objects that a load accepts and a write may make.
    static constexpr unsigned MAX_NESTING_DEPTH = MAX_JSON_NESTING_DEPTH;
    // How far past an array's end a write may grow it.
    static constexpr uint64_t MAX_ARRAY_GROWTH = 65536;

    enum Style : int32_t { Indented = 0, Compact = 1 };

    struct PathComponent {
        enum class Type { Key = 0, Index = 1, Length = 2, Keys = 3, TypeQuery = 4 };
        Type type = Type::Key;
        uint32_t index = 0;
        std::string name;

        bool operator==(const PathComponent&) const = default;
    };

    JSONConfig();
    ~JSONConfig() override;

    // Replaces the document by the parsed bytes; on a syntax error the document is
    // left empty and Error is raised.
    void loadFromMemory(const void* data, size_t size);
    void loadFromString(const std::string& text);
    // Loads the file's content; a file that cannot be read raises Error naming the file and
    // the system's reason, and leaves the document as it was.
    void loadFromFile(const std::string& path);
    std::string saveToString(Style style) const;
    // Exchanges the two documents.
    void swap(JSONConfig& other) noexcept { document.Swap(other.document); }

    Value readValue(const std::string& key) const override;
    void writeValue(const std::string& key, Value value) override;

    static std::vector<PathComponent> getPathComponents(const std::string& path);
    // Raises Error for a member name with characters outside A-Z, a-z, 0-9 and _.
    static void checkPathString(const std::string& name);

private:
    using Node = rapidjson::Value;

    static Value getNodeValue(const Node& node);
    static int32_t getNodeType(const Node& node);
    void setNodeValue(Node& node, const Value& value);

    Value readPath(const std::vector<PathComponent>& path) const;
    void writePath(const std::string& key, const std::vector<PathComponent>& path, const Value& value);
    // Refuses, before anything changes, a write that would grow an array far past its end.
    void checkGrowth(const std::string& key, const std::vector<PathComponent>& path,
                     const Value& value) const;
    void setArrayLength(Node& node, const Value& value);

    rapidjson::Document document;
};

}  // namespace cfg
