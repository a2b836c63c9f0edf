#include "res/LuaSource.h"

#include <exception>
#include <string_view>
#include <utility>

#include "lua/NestedCall.h"
#include "lua/TableConversion.h"
#include "scriptdata/ArrayContext.h"

namespace res {

namespace {

// The requests of every source running on this thread, counted from the outermost one. Once
// any call inside hits the engine's nesting limit, the rest of that outermost request fails
// fast: every request still running or yet to come answers "not there" without calling its
// function, so a function that swallows the error and reads again cannot multiply the calls.
// The error is reported once per outermost request.
struct RequestChain {
    int running = 0;
    unsigned overflowsBefore = 0;
    bool failed = false;
    bool reported = false;
};
thread_local RequestChain chain;

class RunningRequest {
public:
    RunningRequest() {
        if (chain.running++ == 0) chain = {1, lua::nestedCallOverflows(), false, false};
    }
    ~RunningRequest() { --chain.running; }
    RunningRequest(const RunningRequest&) = delete;
    RunningRequest& operator=(const RunningRequest&) = delete;
};

// The first line of the error, when the call failed on the nesting limit; else empty.
std::string nestingError(const lua::CallResult& result) {
    if (result.ok()) return {};
    std::string text = result.getErrorText();
    if (!text.starts_with(lua::nestedCallOverflowMessage)) return {};
    return text.substr(0, text.find('\n'));
}

// The nesting error of a call that hit the limit somewhere inside; empty when none did.
std::string overflowAfter(const lua::CallResult& result) {
    std::string text = nestingError(result);
    if (text.empty() && lua::nestedCallOverflows() != chain.overflowsBefore)
        text = lua::nestedCallOverflowText(lua::getNestedCallLimit());
    return text;
}

template <typename Key, typename Value, typename... Rest>
void setFields(const lua::Table& table, const Key& key, const Value& value, const Rest&... rest) {
    table.set(key, value);
    if constexpr (sizeof...(Rest) > 0) setFields(table, rest...);
}

}  // namespace

LuaSource::LuaSource(qorc::ArrayContext* arrayContext) : arrayContext(arrayContext) {}

LuaSource::LuaSource(qorc::ArrayContext* arrayContext, lua::ProtectedFunction function)
    : LuaSource(arrayContext) {
    setFunction(std::move(function));
}

LuaSource::~LuaSource() = default;

void LuaSource::setFunction(lua::ProtectedFunction newFunction) {
    // A reference that belongs to no state cannot be called: the source then holds nothing.
    if (newFunction.getFunction().empty())
        function.reset();
    else
        function = std::move(newFunction);
}

void LuaSource::unsetFunction() { function.reset(); }

void LuaSource::logFailure(bool listing, const std::string& subject, const std::string& text) const {
    if (listing)
        log.error("Error while listing virtual Lua resources in '{}': {}", subject, text);
    else
        log.error("Error while loading virtual Lua resource '{}': {}", subject, text);
}

template <typename... Fields>
std::optional<lua::Table> LuaSource::request(const std::string& subject, const char* event,
                                             const Fields&... fields) const {
    RunningRequest running;
    if (chain.failed) return std::nullopt;
    lua::Table table = lua::Table::create(function->getFunction().state());
    setFields(table, "event", event, fields...);
    // The function's own errors are its business, but a read that hit the nesting limit
    // answers only "not there": without this line nobody would learn why.
    const std::string overflow = overflowAfter(function->call(table));
    if (overflow.empty() && !chain.failed) return table;
    chain.failed = true;
    if (!chain.reported && !overflow.empty()) {
        chain.reported = true;
        logFailure(std::string_view(event) == "list", subject, overflow);
    }
    return std::nullopt;
}

bool LuaSource::loadResource(const std::string& name, std::vector<char>& data) {
    if (!function) return false;
    try {
        const std::optional<lua::Table> table = request(name, "load", "name", name);
        if (!table) return false;
        lua::Ref answer = table->get("data");
        switch (answer.type()) {
            case LUA_TNIL:
                return false;
            case LUA_TSTRING: {
                std::string bytes = answer.as<std::string>();
                data.assign(bytes.begin(), bytes.end());
                return true;
            }
            case LUA_TNUMBER:
                return copyArray(name, answer, data);
            default:
                log.warn("Invalid data type '{}' returned for virtual Lua resource '{}'", answer.typeName(),
                         name);
                return false;
        }
    } catch (const std::exception& exception) {
        logFailure(false, name, exception.what());
        return false;
    }
}

bool LuaSource::copyArray(const std::string& name, const lua::Ref& arrayID, std::vector<char>& data) const {
    if (!arrayContext) {
        log.warn("Attempt to load virtual Lua resource '{}' via array without a valid array context", name);
        return false;
    }
    qorc::ArrayContext::ArrayInfo info = arrayContext->getArrayInfo(arrayID.as<int>());
    if (!info.data) {
        log.warn("Invalid array returned for virtual Lua resource '{}'", name);
        return false;
    }
    const char* bytes = static_cast<const char*>(info.data);
    data.assign(bytes, bytes + info.size);
    return true;
}

bool LuaSource::resourceExists(const std::string& name) const {
    if (!function) return false;
    try {
        const std::optional<lua::Table> table = request(name, "check", "name", name);
        if (!table) return false;
        lua::Ref answer = table->get("exists");
        return answer.type() == LUA_TBOOLEAN && answer.as<bool>();
    } catch (const std::exception& exception) {
        logFailure(false, name, exception.what());
        return false;
    }
}

std::vector<std::string> LuaSource::getResourceList(std::string path, fs::ListFlags flags) const {
    if (!function) return {};
    try {
        const std::optional<lua::Table> table =
            request(path, "list", "path", path, "flags", static_cast<int>(flags));
        if (!table) return {};
        lua::Ref answer = table->get("resources");
        if (answer.type() != LUA_TTABLE) return {};
        return lua::tableToVector<std::string>(answer, std::string());
    } catch (const std::exception& exception) {
        logFailure(true, path, exception.what());
        return {};
    }
}

}  // namespace res
