// docs/scripting.md names every function the bridges bind and every exported qorC_* function.
// The names are read from the sources (every file below src/, wherever it lies), so a binding
// or an export added without its line in the document fails here, naming it.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "docs/SourceTree.h"
#include "support/TempFolder.h"

namespace {

using reftest::fsys::path;

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

std::size_t skipSpace(const std::string& text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
    return at;
}

// The quoted name of a call "bind<...>("name"" or "bind("name"" starting at the word "bind",
// over any line breaks; empty when the call names no function there.
std::string boundNameAt(const std::string& text, std::size_t at) {
    at = skipSpace(text, at + 4);
    if (at < text.size() && text[at] == '<') {
        int depth = 0;
        for (; at < text.size(); ++at) {
            if (text[at] == '<') ++depth;
            if (text[at] == '>' && --depth == 0) break;
            if (text[at] == ';') return {};
        }
        at = skipSpace(text, at + 1);
    }
    if (at >= text.size() || text[at] != '(') return {};
    at = skipSpace(text, at + 1);
    if (at >= text.size() || text[at] != '"') return {};
    const std::size_t end = text.find('"', at + 1);
    return end == std::string::npos ? std::string() : text.substr(at + 1, end - at - 1);
}

// The function a declaration "QORC_API <result> name(" starting at the macro declares.
std::string exportedNameAt(const std::string& text, std::size_t at) {
    const std::size_t open = text.find('(', at);
    if (open == std::string::npos || text.find(';', at) < open) return {};
    std::size_t end = open;
    while (end > at && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) --end;
    std::size_t begin = end;
    while (begin > at && isNameCharacter(text[begin - 1])) --begin;
    return text.substr(begin, end - begin);
}

template <typename NameAt>
std::set<std::string> namesAfter(const std::string& text, const std::string& word, NameAt nameAt) {
    std::set<std::string> names;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool wholeWord = (at == 0 || !isNameCharacter(text[at - 1])) &&
                               (at + word.size() >= text.size() || !isNameCharacter(text[at + word.size()]));
        if (!wholeWord) continue;
        std::string name = nameAt(text, at);
        if (!name.empty()) names.insert(std::move(name));
    }
    return names;
}

struct Api {
    std::set<std::string> bridgeFunctions;  // "core.exit", published as bridge.core.exit
    std::set<std::string> exports;          // "qorC_gfx_loadImage"
};

Api scanSources(const path& sources) {
    Api api;
    for (const path& file : reftest::filesBelow(sources, {".cpp", ".h"})) {
        const std::string text = reftest::readFile(file);
        api.bridgeFunctions.merge(namesAfter(text, "bind", boundNameAt));
        if (file.extension() == ".h") {
            for (const std::string& name : namesAfter(text, "QORC_API", exportedNameAt))
                if (name.rfind("qorC_", 0) == 0) api.exports.insert(name);
        }
    }
    return api;
}

// The document mentions the name as a whole: "bridge.network.client.poll" is not satisfied by
// "bridge.network.client.pollSteamJoinRequest".
bool mentions(const std::string& document, const std::string& name) {
    for (std::size_t at = document.find(name); at != std::string::npos; at = document.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if (end >= document.size() || !isNameCharacter(document[end])) return true;
    }
    return false;
}

std::vector<std::string> missingFrom(const std::string& document, const Api& api) {
    std::vector<std::string> missing;
    for (const std::string& name : api.bridgeFunctions)
        if (!mentions(document, "bridge." + name)) missing.push_back("bridge." + name);
    for (const std::string& name : api.exports)
        if (!mentions(document, name)) missing.push_back(name);
    return missing;
}

std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "\n  " + name;
    return text;
}

TEST(ScriptingReference, NamesEveryBridgeFunctionAndEveryExport) {
    const Api api = scanSources(reftest::sourceRoot / "src");
    // The scan found the bridges and the C interface at all (guards against a moved tree).
    EXPECT_TRUE(api.bridgeFunctions.count("script.getFFIHeader")) << api.bridgeFunctions.size();
    EXPECT_TRUE(api.exports.count("qorC_gfx_drawVertexBuffer")) << api.exports.size();
    const std::string document = reftest::readFile(reftest::sourceRoot / "docs/scripting.md");
    ASSERT_FALSE(document.empty());
    const std::vector<std::string> missing = missingFrom(document, api);
    EXPECT_TRUE(missing.empty()) << "docs/scripting.md does not mention:" << listed(missing);
}

// Every file or folder of the repository the document names in backticks is there (folders
// move; the document follows them).
TEST(ScriptingReference, PathsItNamesExist) {
    const std::string document = reftest::readFile(reftest::sourceRoot / "docs/scripting.md");
    int named = 0;
    for (const char* root : {"`src/", "`examples/"}) {
        for (std::size_t at = document.find(root); at != std::string::npos;
             at = document.find(root, at + 1)) {
            const std::size_t end = document.find('`', at + 1);
            ASSERT_NE(end, std::string::npos);
            const std::string name = document.substr(at + 1, end - at - 1);
            EXPECT_TRUE(reftest::fsys::exists(reftest::sourceRoot / name)) << name;
            ++named;
        }
    }
    EXPECT_GT(named, 0);
}

// The scan over a small tree of its own: each way of binding and declaring is found, and what
// the document leaves out is named.
TEST(ScriptingReference, ScanFindsEachFormAndNamesWhatTheDocumentMisses) {
    struct Case {
        const char* source;
        const char* document;
        std::vector<std::string> missing;
    };
    const std::vector<Case> cases = {
        {R"(loader.bind<&A::f>("area.f", *this);)", "`bridge.area.f()`", {}},
        {R"(loader.bind<&A::f>("area.f", *this);)", "nothing", {"bridge.area.f"}},
        {"loader.bind<&A::longName>(\n        \"area.split\", *this);", "", {"bridge.area.split"}},
        {R"(loader.bind("area.lambda", [] { return false; });)", "", {"bridge.area.lambda"}},
        {R"(loader.bind<&f<int>>("area.nested");)", "", {"bridge.area.nested"}},
        {R"(loader.bind<&A::poll>("net.poll", *this);)", "`bridge.net.pollMore()`", {"bridge.net.poll"}},
        {R"(socket.bind(port, address); rebind("x.y");)", "", {}},
        {"QORC_API int qorC_x_make(int a);", "`qorC_x_make(a)`", {}},
        {"QORC_API qorC_x_t\n    qorC_x_get(int a);\nQORC_API void qorC_x_set(void);",
         "qorC_x_get",
         {"qorC_x_set"}},
        {"QORC_API int notExported(int a);", "", {}},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder tree;
        std::ofstream(tree / (std::string(c.source).find("QORC_API") == 0 ? "Binding.h" : "Bridge.cpp"))
            << c.source;
        EXPECT_EQ(missingFrom(c.document, scanSources(tree.path)), c.missing) << c.source;
    }
}

}  // namespace
