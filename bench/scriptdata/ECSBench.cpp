// A JIT-compiled script loop over 100,000 entities reads and writes one Int32 and one Float
// field through the entity functions, against the same loop over an ffi.new array of structs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <lua.hpp>
#include <stdexcept>
#include <string>

#include "ecs/DefinitionLoader.h"
#include "ecs/EntityManager.h"
#include "scriptdata/ECSRegistry.h"

namespace {

constexpr int entities = 100000;
// Two fields, each read once and written once. This must be kept in step with both script loops,
// since runLoop() derives the item count from it.
constexpr int accessesPerEntity = 4;

// The loop uses only hp and x; tag and alive just take up room in the component, much as tag and
// flags do in the plain struct.
const char* SCHEMA = R"({
    "components": [{"name": "Body", "fields": [{"name": "hp", "type": "Int32"}, {"name": "x", "type": "Float"},
                                                {"name": "tag", "type": "Int16"}, {"name": "alive", "type": "Bool"}]}],
    "entities": [{"name": "Mob", "components": ["Body"]}]
})";

// LuaJIT calls through these declarations without checking them against the C++ side, so they must
// match the real signatures. The functions also have to be visible as symbols of the running
// process, because the script finds them through ffi.C.
const char* DECLARATIONS = R"(
    int qorC_ecs_lookUpField(int handle, const char* componentName, const char* fieldName);
    int qorC_ecs_lookUpEntityType(int handle, const char* typeName);
    int qorC_ecs_getFieldOffset(int handle, int type, int fieldID);
    int qorC_ecs_getLastEntity(int handle, int type);
    int32_t qorC_ecs_getFieldInt32(int handle, int type, int row, int offset);
    void qorC_ecs_setFieldInt32(int handle, int type, int row, int offset, int32_t value);
    double qorC_ecs_getFieldFloat(int handle, int type, int row, int offset);
    void qorC_ecs_setFieldFloat(int handle, int type, int row, int offset, double value);
)";

// Leaves the script's loop function on the stack.
void load(lua_State* L, const std::string& chunk) {
    // The chunk is compiled, then run once, and its single result is the loop function. If either
    // step fails, the error message is on top of the stack instead and becomes the exception's
    // text.
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0)
        throw std::runtime_error(lua_tostring(L, -1));
}

// Expects the loop function on top of the stack. The argument is whatever that function takes: the
// registry handle for the entity loop, the row count for the plain array.
void runLoop(benchmark::State& state, lua_State* L, int argument) {
    for (auto _ : state) {
        // lua_call pops the function it calls, so a copy is pushed and the original stays on top
        // for the next iteration.
        lua_pushvalue(L, -1);
        lua_pushinteger(L, argument);
        lua_call(L, 1, 0);
    }
    // One iteration counts as 100,000 * 4 = 400,000 accesses.
    state.SetItemsProcessed(state.iterations() * entities * accessesPerEntity);
}

void BM_EntityFieldsThroughCInterface(benchmark::State& state) {
    ecs::EntityManager manager;
    ecs::DefinitionLoader loader;
    loader.setManager(&manager);
    loader.loadFromJSON(SCHEMA, std::strlen(SCHEMA), "bench");
    loader.registerComponents("bench");
    loader.registerEntities("bench");
    const std::uint32_t type = manager.lookupEntityTypeID("Mob");
    for (int i = 0; i < entities; ++i) manager.spawn(type);
    const int handle = qorc::bindECS(manager);

    lua_State* L = luaL_newstate();
    // The type and both field offsets are looked up once per call, before the row loop, so their
    // cost is spread over all rows. Halving x and adding 1 keeps it bounded however many
    // iterations run: from 0 it goes 1, 1.5, 1.75 and on towards 2.
    luaL_openlibs(L);
    load(L, std::string("local ffi = require('ffi')\nffi.cdef[[") + DECLARATIONS + R"(]]
        local C = ffi.C
        return function(h)
            local t = C.qorC_ecs_lookUpEntityType(h, "Mob")
            local hp = C.qorC_ecs_getFieldOffset(h, t, C.qorC_ecs_lookUpField(h, "Body", "hp"))
            local x = C.qorC_ecs_getFieldOffset(h, t, C.qorC_ecs_lookUpField(h, "Body", "x"))
            for row = 1, C.qorC_ecs_getLastEntity(h, t) - 1 do
                C.qorC_ecs_setFieldInt32(h, t, row, hp, C.qorC_ecs_getFieldInt32(h, t, row, hp) + 1)
                C.qorC_ecs_setFieldFloat(h, t, row, x, C.qorC_ecs_getFieldFloat(h, t, row, x) * 0.5 + 1)
            end
        end
    )");
    runLoop(state, L, handle);
    lua_close(L);
    // The script state that used the handle is closed first, and the manager, a local of this
    // function, is still alive at this point.
    qorc::unbindECS(handle);
}
BENCHMARK(BM_EntityFieldsThroughCInterface);

void BM_PlainStructArray(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    // One element more than there are entities, because rows count from 1 as in the entity loop
    // and element 0 stays unused. The arithmetic is the same as there, so the difference lies in
    // how the fields are reached.
    load(L, R"(
        local ffi = require('ffi')
        local rows = ffi.new('struct { int64_t id; int32_t hp; int16_t tag; uint8_t flags; double x; }[?]', )" +
                std::to_string(entities + 1) + R"()
        return function(n)
            for row = 1, n do
                rows[row].hp = rows[row].hp + 1
                rows[row].x = rows[row].x * 0.5 + 1
            end
        end
    )");
    runLoop(state, L, entities);
    lua_close(L);
}
BENCHMARK(BM_PlainStructArray);

}  // namespace
