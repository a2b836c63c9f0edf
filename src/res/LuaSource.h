#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/Logger.h"
#include "lua/ProtectedFunction.h"
#include "res/AbstractSource.h"

namespace qorc {
class ArrayContext;
}

namespace res {

// Virtual resources answered by a script function. Each request is a fresh table holding
// "event" ("load", "list" or "check") and its arguments; the function answers by storing
// "data", "resources" or "exists" in the same table. Errors raised by the function are
// swallowed by the protected call: only the answer counts. The one exception is the engine's
// nested-call limit (a function reading its own resources): once anything inside a request
// hits it, that outermost request of the thread and every request made within it from then on
// answer "not there", and the error is logged once.
//
// The function's references belong to its Lua state: unset the function (or destroy the
// source) before that state is closed. The array context, when given, must outlive the source.
class LuaSource : public AbstractSource {
public:
    explicit LuaSource(qorc::ArrayContext* arrayContext);
    LuaSource(qorc::ArrayContext* arrayContext, lua::ProtectedFunction function);
    ~LuaSource() override;

    void setFunction(lua::ProtectedFunction function);
    void unsetFunction();

    bool loadResource(const std::string& name, std::vector<char>& data) override;
    bool resourceExists(const std::string& name) const override;
    std::vector<std::string> getResourceList(std::string path, fs::ListFlags flags) const override;

private:
    // Calls the function with a new request table (its "event" set and then the given
    // fields) and returns that table as the function left it; nothing once the nesting limit
    // was hit. The subject (the name or path asked for) is what a logged failure names.
    template <typename... Fields>
    std::optional<lua::Table> request(const std::string& subject, const char* event,
                                      const Fields&... fields) const;
    void logFailure(bool listing, const std::string& subject, const std::string& text) const;
    bool copyArray(const std::string& name, const lua::Ref& arrayID, std::vector<char>& data) const;

    std::optional<lua::ProtectedFunction> function;
    qorc::ArrayContext* arrayContext;
    mutable Logger log{"LuaSource"};
};

}  // namespace res
