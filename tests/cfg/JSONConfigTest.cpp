/*
 * Drives JSON documents through path parsing, reading, writing, loading and saving, largely as
 * tables of cases compared by exact text. A path such as a.b[2] is split into components; a read
 * follows them through the document, and a write follows them while creating what is missing.
 * Loads and writes keep to the same nesting limit, so that what a write builds can be saved and
 * loaded again. Many failure cases check both the message and what the document holds afterwards,
 * because a refused write or an unopened file must leave it as it was, while a parse error empties
 * it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cfg/JSONConfig.h"
#include "cfg/ValuePrinter.h"
#include "foundation/Error.h"
#include "support/TempFolder.h"

using cfg::JSONConfig;
using cfg::Value;
using Component = JSONConfig::PathComponent;
using Type = Component::Type;

namespace {

// These three build the components that parsed paths are compared with; fields that a type has no
// use for are left zero or empty.
Component key(std::string name) { return Component{Type::Key, 0, std::move(name)}; }
Component index(uint32_t i) { return Component{Type::Index, i, {}}; }
Component word(Type type) { return Component{type, 0, {}}; }

// Gives a loaded document in one expression. Text that does not parse throws out of the
// constructor, which the tests that reload saved text rely on.
struct Loaded : JSONConfig {
    explicit Loaded(const std::string& text) { loadFromString(text); }
};

// Returns a fixed marker when nothing is raised, so accepted and refused cases can both be
// compared as strings. Exceptions other than Error are not caught here and fail the test.
std::string errorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.getErrorText();
    }
    return "<no error>";
}

// Holds one value of each kind the reads tell apart. "big" is 2^64-1, which does not fit a signed
// 64-bit integer, so reading it back whole shows that unsigned values are kept.
const char* SAMPLE = R"({
    "a": [10, 20, 30],
    "obj": {"first": 1, "second": "two", "nested": {"x": true}},
    "s": "text", "b": false, "i": -7, "d": 2.5, "n": null, "big": 18446744073709551615
})";

}  // namespace

TEST(JSONConfigPath, ValidPathsParseIntoComponents) {
    struct Case {
        std::string path;
        std::vector<Component> expected;
    };
    // Some loose forms are accepted. A dot before a bracket or at the end adds nothing, and text
    // right after a closing bracket is dropped, so a[0]junk[1] gives a, 0, 1. Indices wrap at 32
    // bits: 4294967297 is 2^32 + 1 and becomes index 1.
    const std::vector<Case> cases = {
        {"", {}},
        {"qor.game.framerate", {key("qor"), key("game"), key("framerate")}},
        {"a.b[2][0]", {key("a"), key("b"), index(2), index(0)}},
        {"[3]", {index(3)}},
        {"a.[3]", {key("a"), index(3)}},
        {"list[keys][1]", {key("list"), word(Type::Keys), index(1)}},
        {"x[length][type]", {key("x"), word(Type::Length), word(Type::TypeQuery)}},
        {"a[0]b", {key("a"), index(0)}},
        {"a[0]junk[1]", {key("a"), index(0), index(1)}},
        {"a.", {key("a")}},
        {"A_z09", {key("A_z09")}},
        {"a[007]", {key("a"), index(7)}},
        {"a[4294967297]", {key("a"), index(1)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JSONConfig::getPathComponents(c.path), c.expected) << c.path;
    }
}

TEST(JSONConfigPath, MalformedPathsRaiseTheirMessages) {
    struct Case {
        std::string path;
        std::string message;
    };
    // Errors in the shape of a path quote the whole path, while a bad name is quoted alone:
    // "a.b-c" reports "b-c". Bracket words are case-sensitive, so [Length] is taken for an index
    // and refused as one.
    const std::vector<Case> cases = {
        {".a", "Malformed config path \".a\" (expected key name)"},
        {"a..b", "Malformed config path \"a..b\" (expected key name)"},
        {".", "Malformed config path \".\" (expected key name)"},
        {"a[]", "Malformed config path \"a[]\" (expected array index)"},
        {"a[-1]", "Malformed config path \"a[-1]\" (expected array index)"},
        {"a[Length]", "Malformed config path \"a[Length]\" (expected array index)"},
        {"a[1", "Malformed config path \"a[1\" (expected ']')"},
        {"a[1][2", "Malformed config path \"a[1][2\" (expected ']')"},
        {"a.b-c", "Malformed config node name \"b-c\" (only A-Z, a-z, 0-9 and _ are allowed)"},
        {"a b[0]", "Malformed config node name \"a b\" (only A-Z, a-z, 0-9 and _ are allowed)"},
    };
    JSONConfig config;
    for (const auto& c : cases) {
        EXPECT_EQ(errorText([&] { config.readValue(c.path); }), c.message) << c.path;
        EXPECT_EQ(errorText([&] {
                      config.writeValue(c.path, Value{Value::String, "v"});
                  }),
                  c.message)
            << c.path;
    }
    // A new config holds null, and it still does after all the refused writes: the path is checked
    // before anything is created.
    EXPECT_EQ(config.saveToString(JSONConfig::Compact), "null");
}

TEST(JSONConfigRead, ValuesAndBracketWords) {
    Loaded config(SAMPLE);
    struct Case {
        std::string path;
        // The number in a Value is its type, the same code that [type] answers: 0 for null, 2 for
        // a string, 3 for a bool, 4 for an integer, 5 for a float, 6 for an array and 7 for an
        // object.
        Value expected;
    };
    // Arrays, objects, null and missing nodes have no text and read as the empty Value. [keys]
    // acts as an array of member names and stays in force past a following name:
    // obj[keys].nested[0] gives "x", the first name inside nested. [type] after a bracket word
    // tells the type of that word's answer, so missing[length][type] is 4 although missing[length]
    // itself is empty. After a key's index it has no effect, and obj[keys][0][type] still gives
    // "first".
    const std::vector<Case> cases = {
        {"s", {2, "text"}},
        {"b", {3, "false"}},
        {"i", {4, "-7"}},
        {"d", {5, "2.5"}},
        {"big", {4, "18446744073709551615"}},
        {"n", {}},
        {"a", {}},
        {"obj", {}},
        {"", {}},
        {"missing", {}},
        {"a[1]", {4, "20"}},
        {"a[3]", {}},
        {"s[0]", {}},
        {"a[length]", {4, "3"}},
        {"obj[length]", {}},
        {"obj[keys][length]", {4, "3"}},
        {"obj[keys][0]", {2, "first"}},
        {"obj[keys][2]", {2, "nested"}},
        {"obj[keys][3]", {}},
        {"obj[keys]", {}},
        {"obj[keys][keys]", {}},
        {"a[keys]", {}},
        {"obj[keys].nested[0]", {2, "x"}},
        {"obj.nested.x", {3, "true"}},
        {"a[type]", {4, "6"}},
        {"obj[type]", {4, "7"}},
        {"s[type]", {4, "2"}},
        {"b[type]", {4, "3"}},
        {"i[type]", {4, "4"}},
        {"d[type]", {4, "5"}},
        {"n[type]", {4, "0"}},
        {"missing[type]", {}},
        {"obj[keys][type]", {4, "6"}},
        {"missing[length][type]", {4, "4"}},
        {"missing[keys][type]", {4, "6"}},
        {"missing[type][type]", {4, "4"}},
        {"obj[keys][0][type]", {2, "first"}},
        {"[type]", {4, "7"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(config.readValue(c.path), c.expected) << c.path;
    }
}

// A write replaces what stands in its way: in {"a":1} the path a.b turns the 1 into an object.
// Writing list[2] fills the elements before it with null. When a name occurs twice, the first
// member is written and the second stays.
TEST(JSONConfigWrite, WritesCreateMissingNodes) {
    struct Case {
        std::string before;
        // A path ending in [length] resizes the array, cutting it or filling it with null, but
        // only for an Integer value. With a String an existing array keeps its size, and a missing
        // node is still created, as null. Writing to [keys] or [type] leaves an existing node as
        // it was.
        std::string path;
        // The text is converted by the value's type. A bool other than "true" becomes false, as
        // "yes" does; "12abc" as an integer becomes 12, and 9223372036854775808 wraps to the
        // lowest signed 64-bit value. Types that hold no single value are written as null, and so
        // are floats that JSON cannot express, such as 1e999 and nan.
        Value value;
        std::string after;
    };
    // Each value names its type: g++ 12 at -O3 takes the strings of bare nested braces for
    // maybe uninitialised.
    const std::vector<Case> cases = {
        {"{}", "a.b", Value{2, "v"}, R"({"a":{"b":"v"}})"},
        {"null", "a.b", Value{4, "5"}, R"({"a":{"b":5}})"},
        {"{}", "list[2]", Value{3, "true"}, R"({"list":[null,null,true]})"},
        {R"({"a":1})", "a.b", Value{3, "yes"}, R"({"a":{"b":false}})"},
        {R"({"a":{"b":1,"b":2}})", "a.b", Value{4, "9"}, R"({"a":{"b":9,"b":2}})"},
        {R"({"a":[1,2,3]})", "a[1]", Value{5, "2"}, R"({"a":[1,2.0,3]})"},
        {R"({"list":[1,2,3]})", "list[length]", Value{4, "0"}, R"({"list":[]})"},
        {R"({"list":"x"})", "list[length]", Value{4, "0"}, R"({"list":[]})"},
        {R"({"list":[1]})", "list[length]", Value{4, "3"}, R"({"list":[1,null,null]})"},
        {R"({"list":[1,2]})", "list[length]", Value{2, "0"}, R"({"list":[1,2]})"},
        {"{}", "list[length]", Value{2, "0"}, R"({"list":null})"},
        {R"({"o":{"k":1}})", "o[keys]", Value{2, "x"}, R"({"o":{"k":1}})"},
        {R"({"o":1})", "o[type]", Value{4, "7"}, R"({"o":1})"},
        {R"({"a":1})", "a", Value{}, R"({"a":null})"},
        {R"({"a":1})", "a", Value{1, ""}, R"({"a":null})"},
        {R"({"a":1})", "a", Value{6, ""}, R"({"a":null})"},
        {R"({"a":1})", "", Value{2, "root"}, R"("root")"},
        {"{}", "i", Value{4, "-5"}, R"({"i":-5})"},
        {"{}", "i", Value{4, "9223372036854775808"}, R"({"i":-9223372036854775808})"},
        {"{}", "i", Value{4, "12abc"}, R"({"i":12})"},
        {"{}", "f", Value{5, "0.1"}, R"({"f":0.1})"},
        {"{}", "f", Value{5, "1e999"}, R"({"f":null})"},
        {"{}", "f", Value{5, "nan"}, R"({"f":null})"},
        {"{}", "s", Value{2, std::string("a\0b", 3)}, R"({"s":"a\u0000b"})"},
    };
    for (const auto& c : cases) {
        Loaded config(c.before);
        config.writeValue(c.path, c.value);
        EXPECT_EQ(config.saveToString(JSONConfig::Compact), c.after) << c.before << " <- " << c.path;
    }
}

TEST(JSONConfigWrite, WrittenValuesReadBackInTheirTextForm) {
    JSONConfig config;
    // The number is stored and not its spelling, so "2" written as a float reads back as "2.0".
    config.writeValue("f", Value{Value::Float, "2"});
    config.writeValue("s", Value{Value::String, "hello"});
    config.writeValue("e", Value{});
    EXPECT_EQ(config.readValue("f"), (Value{Value::Float, "2.0"}));
    EXPECT_EQ(config.readValue("s"), (Value{Value::String, "hello"}));
    EXPECT_EQ(config.readValue("e"), Value{});
    // The stored null and a missing key both read as the empty Value; [type] tells them apart,
    // with 0 for null and the empty Value for a missing key.
    EXPECT_EQ(config.readValue("e[type]"), (Value{Value::Integer, "0"}));
}

TEST(JSONConfigWrite, HugeArrayIndicesAreRefused) {
    Loaded config(R"({"x":[1,2]})");
    // Index n needs n + 1 elements, so 999999999 asks for 1000000000. The growth is checked before
    // the array is touched.
    EXPECT_EQ(errorText([&] {
                  config.writeValue("x[999999999]", Value{Value::String, "v"});
              }),
              "Config path \"x[999999999]\" would grow an array from 2 to 1000000000 elements");
    // The largest 32-bit index needs 2^32 elements, a count that would wrap to 0 in 32 bits. The
    // refused write must not leave an empty "y" behind either, as the check of the whole document
    // shows.
    EXPECT_EQ(errorText([&] {
                  config.writeValue("y[4294967295]", Value{Value::String, "v"});
              }),
              "Config path \"y[4294967295]\" would grow an array from 0 to 4294967296 elements");
    // The length is taken as unsigned, so -1 becomes 2^64-1 and is refused as too much growth.
    EXPECT_EQ(errorText([&] {
                  config.writeValue("x[length]", Value{Value::Integer, "-1"});
              }),
              "Config path \"x[length]\" would grow an array from 2 to 18446744073709551615 elements");
    EXPECT_EQ(config.saveToString(JSONConfig::Compact), R"({"x":[1,2]})");

    // The limit is on the growth of one write and not on the total size. From 2 elements, index
    // limit + 1 needs limit + 2, a growth of exactly the limit. The length 2 * limit + 2 then
    // grows the array by the limit once more and is accepted too.
    const auto limit = JSONConfig::MAX_ARRAY_GROWTH;
    config.writeValue("x[" + std::to_string(limit + 1) + "]", Value{Value::Integer, "1"});
    EXPECT_EQ(config.readValue("x[length]").value, std::to_string(limit + 2));
    config.writeValue("x[length]", Value{Value::Integer, std::to_string(2 * limit + 2)});
    EXPECT_EQ(config.readValue("x[length]").value, std::to_string(2 * limit + 2));
}

TEST(JSONConfigWrite, WritesNestNoDeeperThanALoadAccepts) {
    const unsigned depth = JSONConfig::MAX_NESTING_DEPTH;
    // Gives count names joined by dots, so members(3) is "a.a.a"; written to an object, it needs
    // count nested objects.
    auto members = [](unsigned count) {
        std::string path = "a";
        for (unsigned i = 1; i < count; ++i) path += ".a";
        return path;
    };
    // Gives count indices in a row, so elements(2) is "[0][0]" and needs two nested arrays.
    auto elements = [](unsigned count) {
        std::string path;
        for (unsigned i = 0; i < count; ++i) path += "[0]";
        return path;
    };
    struct Case {
        std::string path;
        Value value;
        bool accepted;
    };
    // Each name or index takes one level, and exactly the limit is accepted. [length] makes an
    // array of the last node and so costs a level itself: it fits after depth - 1 names but not
    // after depth. Names behind [keys] create nothing, so they add no levels even at the limit.
    const std::vector<Case> cases = {
        {members(depth), {Value::Integer, "1"}, true},
        {members(depth + 1), {Value::Integer, "1"}, false},
        {elements(depth), {Value::String, "v"}, true},
        {elements(depth + 1), {Value::String, "v"}, false},
        {members(depth - 1) + "[length]", {Value::Integer, "2"}, true},
        {members(depth) + "[length]", {Value::Integer, "2"}, false},
        {members(depth) + "[keys].b.c", {Value::Integer, "2"}, true},
        {elements(100 * depth), {Value::Integer, "1"}, false},
    };
    for (const auto& c : cases) {
        Loaded config(R"({"keep":1})");
        std::string error = errorText([&] { config.writeValue(c.path, c.value); });
        if (c.accepted) {
            EXPECT_EQ(error, "<no error>") << c.path.size();
            // Loading the saved text again is the real check: a document nested deeper than a load
            // accepts would throw here.
            Loaded reloaded(config.saveToString(JSONConfig::Indented));
            EXPECT_EQ(reloaded.readValue(c.path), config.readValue(c.path)) << c.path.size();
        } else {
            EXPECT_EQ(error,
                      "Config path \"" + c.path + "\" would nest arrays and objects deeper than 1000 levels")
                << c.path.size();
            // The depth is checked before the first node is created, so a refused write leaves no
            // part of its path behind.
            EXPECT_EQ(config.saveToString(JSONConfig::Compact), R"({"keep":1})") << c.path.size();
        }
    }
}

TEST(JSONConfigLoad, AcceptsCommentsTrailingCommasAndByteOrderMark) {
    Loaded config("\xEF\xBB\xBF// settings\n{\"a\": [1, 2,], /* block */ \"b\": 3,}\n// end");
    // The comma after the 2 adds no third element.
    EXPECT_EQ(config.readValue("a[length]").value, "2");
    EXPECT_EQ(config.readValue("b").value, "3");
}

TEST(JSONConfigLoad, ParseErrorsCarryTextAndByteOffset) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Offsets count bytes from 0 and include the byte order mark: it takes bytes 0 to 2, then come
    // five bytes up to the space, and the 1 where a colon was expected is byte 8. The texts with a
    // NUL byte pass their length, since a string built from the bare literal would end before it.
    const std::vector<Case> cases = {
        {"", "Error parsing JSON: The document is empty. [Error location: character 0]"},
        {"{} {}",
         "Error parsing JSON: The document root must not be followed by other values. "
         "[Error location: character 3]"},
        {"\xEF\xBB\xBF{\"a\" 1}",
         "Error parsing JSON: Missing a colon after a name of object member. "
         "[Error location: character 8]"},
        {"[1,,]", "Error parsing JSON: Invalid value. [Error location: character 3]"},
        // A NUL byte ends no document: what follows the root value is more than white space.
        {std::string("{} \0", 4),
         "Error parsing JSON: The document root must not be followed by other values. "
         "[Error location: character 3]"},
        {std::string("{\"a\": \0}", 8), "Error parsing JSON: Invalid value. [Error location: character 6]"},
    };
    for (const auto& c : cases) {
        JSONConfig config;
        EXPECT_EQ(errorText([&] { config.loadFromString(c.text); }), c.message) << c.text;
    }
}

TEST(JSONConfigLoad, FailedLoadLeavesAnEmptyDocument) {
    // Starts from a full document, so any old value that outlived the failed load would show in
    // the reads below.
    Loaded config(SAMPLE);
    EXPECT_THROW(config.loadFromString("{\"a\": "), Error);
    for (const char* path : {"s", "a[1]", "a[length]", "obj[keys][0]", ""}) {
        EXPECT_EQ(config.readValue(path), Value{}) << path;
    }
    EXPECT_EQ(config.saveToString(JSONConfig::Indented), "null");
    EXPECT_EQ(config.saveToString(JSONConfig::Compact), "null");
}

// A file that cannot be read names itself and the system's reason, and the document keeps
// what it held; a file that reads fails only on its text, with the parse message unchanged.
TEST(JSONConfigLoad, FilesThatCannotBeReadNameTheCause) {
    testsupport::TempFolder dir;
    const std::string plain = dir.file("plain.json");
    std::ofstream(plain) << "{\"a\": 1}";
    std::ofstream(dir.file("empty.json")).flush();
    std::filesystem::create_directory(dir.file("folder.json"));
    // The link points to itself, so the system gives up following it and reports too many levels.
    std::filesystem::create_symlink("loop.json", dir.file("loop.json"));
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. The load has to refuse it at once, or the test would hang.
    ASSERT_EQ(::mkfifo(dir.file("pipe.json").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string message;
    };
    std::vector<Case> cases = {
        {dir.file("missing.json"),
         "Failed to open " + dir.file("missing.json") + ": No such file or directory"},
        {dir.file("folder.json"), "Failed to open " + dir.file("folder.json") + ": Is a directory"},
        {plain + "/x.json", "Failed to open " + plain + "/x.json: Not a directory"},
        {dir.file("loop.json"),
         "Failed to open " + dir.file("loop.json") + ": Too many levels of symbolic links"},
        {dir.file("pipe.json"), "Failed to open " + dir.file("pipe.json") + ": not a regular file"},
        {dir.file("empty.json"), "Error parsing JSON: The document is empty. [Error location: character 0]"},
    };
    if (::geteuid() != 0) {  // the superuser reads every file
        const std::string locked = dir.file("locked.json");
        std::ofstream(locked) << "{}";
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        cases.push_back({locked, "Failed to open " + locked + ": Permission denied"});
    }
    for (const auto& c : cases) {
        JSONConfig config;
        // Gives the document a known value, so the read after the failed load can tell a kept
        // document from an emptied one.
        config.loadFromFile(plain);
        EXPECT_EQ(errorText([&] { config.loadFromFile(c.path); }), c.message) << c.path;
        // Only the empty file gets as far as parsing, and a failed parse drops the old document,
        // so "a" reads as empty. In the other cases the file is refused earlier and "a" is still
        // 1.
        const bool opened = c.message.starts_with("Error parsing");
        EXPECT_EQ(config.readValue("a").value, opened ? "" : "1") << c.path;
    }
}

TEST(JSONConfigLoad, DeepNestingIsRefusedWithoutRecursingForever) {
    const unsigned depth = JSONConfig::MAX_NESTING_DEPTH;
    JSONConfig config;
    // Exactly the limit of nested arrays still loads; the type 6 read at [0] is the second array.
    config.loadFromString(std::string(depth, '[') + std::string(depth, ']'));
    EXPECT_EQ(config.readValue("[0][type]").value, "6");

    // Far more brackets than the limit, so the parser must stop early instead of going one call
    // deeper for each. It stops at bracket number depth + 1, and the offset it reports is the byte
    // just after that one.
    std::string tooDeep(200000, '[');
    EXPECT_EQ(errorText([&] { config.loadFromString(tooDeep); }),
              "Error parsing JSON: The document is nested too deeply. [Error location: character " +
                  std::to_string(depth + 1) + "]");
    EXPECT_EQ(config.saveToString(JSONConfig::Compact), "null");
}

TEST(JSONConfigSave, IndentedAndCompactStyles) {
    // The number 2.50 is saved as 2.5: its value is kept and not its spelling.
    Loaded config(R"({"a": [1, 2.50], "b": {"c": "d"}})");
    EXPECT_EQ(config.saveToString(JSONConfig::Compact), R"({"a":[1,2.5],"b":{"c":"d"}})");
    EXPECT_EQ(
        config.saveToString(JSONConfig::Indented),
        "{\n    \"a\": [\n        1,\n        2.5\n    ],\n    \"b\": {\n        \"c\": \"d\"\n    }\n}");
    // A style value of 7 saves like Compact instead of failing.
    EXPECT_EQ(config.saveToString(static_cast<JSONConfig::Style>(7)),
              config.saveToString(JSONConfig::Compact));
}

// JSON text has no infinity: a number that would become one is refused where it starts, as one
// whose exponent alone is too large already was, so that no save can write half a document.
TEST(JSONConfigLoad, NumbersTooLargeForADoubleAreRefused) {
    const std::string tooBig =
        "Error parsing JSON: Number too big to be stored in double. [Error location: character ";
    struct Case {
        std::string text;
        std::size_t offset;
    };
    // The offset is where the number starts, its minus sign included: 1 in "[-1.8e308]", and 23 in
    // the object, where the text before 2e308 takes bytes 0 to 22. A 1 followed by 309 zeros is
    // too large without having any exponent.
    const std::vector<Case> cases = {
        {"2e308", 0},      {R"({"volume": 0.5, "big": 2e308, "name": "x"})", 23},
        {"[-1.8e308]", 1}, {"[1" + std::string(309, '0') + "]", 1},
        {"[1e400]", 1},
    };
    for (const auto& c : cases) {
        JSONConfig config;
        EXPECT_EQ(errorText([&] { config.loadFromString(c.text); }), tooBig + std::to_string(c.offset) + "]")
            << c.text;
        EXPECT_EQ(config.saveToString(JSONConfig::Compact), "null");
    }
    // These are the largest finite doubles of either sign, so the refusal must begin just beyond
    // them.
    Loaded largest("[1.7976931348623157e308, -1.7976931348623157e308]");
    EXPECT_EQ(largest.saveToString(JSONConfig::Compact), "[1.7976931348623157e308,-1.7976931348623157e308]");
}

// Loading converts each number to the nearest double, and saving writes text that loads as
// the same double again: settings do not drift over save after save.
TEST(JSONConfigSave, NumbersComeBackAsTheSameDouble) {
    // Numbers at which a slightly inexact conversion would show. 5e-324 is the smallest double
    // above zero and 2.2250738585072014e-308 the smallest normal one; 9007199254740993 is 2^53 +
    // 1, which no double holds exactly; 18446744073709551616 is 2^64, one past the largest
    // unsigned 64-bit integer, so it has to become a double.
    const std::vector<std::string> numbers = {"0.30000000000000004",
                                              "222222222222222222222222",
                                              "0.1",
                                              "1e23",
                                              "5e-324",
                                              "2.2250738585072014e-308",
                                              "9007199254740993.0",
                                              "-123456.78901234567",
                                              "4.35",
                                              "1.7976931348623157e308",
                                              "18446744073709551616",
                                              "123456789012345678901234567890e-30"};
    for (const std::string& number : numbers) {
        // The C library's conversion is the reference that both the load and the saved text are
        // held to.
        const double expected = std::strtod(number.c_str(), nullptr);
        std::string text = "[" + number + "]";
        // Each round loads what the round before saved, so an error too small to matter once would
        // still show as drift.
        for (int round = 0; round < 3; ++round) {
            text = Loaded(text).saveToString(JSONConfig::Compact);
            // The next step takes off the two brackets; with shorter text, size() - 2 would wrap
            // to a huge count.
            ASSERT_GE(text.size(), 2u) << number;
            const double saved = std::strtod(text.substr(1, text.size() - 2).c_str(), nullptr);
            EXPECT_EQ(saved, expected) << number << " saved as " << text << " in round " << round;
        }
    }
}
