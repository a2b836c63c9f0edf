/*
 * Calls the array functions from Lua scripts and checks what they did against the engine's own
 * ArrayContext. The fixture declares the C header in the Lua state and owns one context. A test
 * passes that context's ID to the script as its vararg, so script and engine work on the same
 * arrays.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DataTestSupport.h"
#include "scriptdata/ArrayContext.h"

namespace {

// Scripts reach the array functions by name through LuaJIT's FFI; this executable exports them.
class ArrayFFITest : public datatest::FFITest {
protected:
    ArrayFFITest() : FFITest({"ArrayBinding.h"}) {}

    qorc::ArrayContext context;
};

TEST_F(ArrayFFITest, ScriptWritesBytesTheEngineReads) {
    int id = luatest::eval<int>(L, R"(
        local ctx = ...
        local id = ffi.C.qorC_array_new(ctx, 4)
        local info = ffi.C.qorC_array_getArrayInfo(ctx, id)
        assert(info.size == 4 and info.data[0] == 0)
        for i = 0, 3 do info.data[i] = 65 + i end
        return id
    )",
                                context.getID());
    // 65 to 68 are the ASCII codes of A to D, so the text matches only if info.data in the script
    // pointed at the engine's storage.
    qorc::ArrayContext::ArrayInfo info = context.getArrayInfo(id);
    ASSERT_EQ(info.size, 4);
    EXPECT_EQ(std::string(static_cast<const char*>(info.data), 4), "ABCD");
}

TEST_F(ArrayFFITest, OwnershipFlagAndDeletion) {
    std::string result = luatest::eval<std::string>(L, R"(
        local ctx = ...
        local id = ffi.C.qorC_array_new(ctx, 1)
        local before = ffi.C.qorC_array_isOwned(ctx, id)
        ffi.C.qorC_array_setOwnership(ctx, id, true)
        local after = ffi.C.qorC_array_isOwned(ctx, id)
        ffi.C.qorC_array_delete(ctx, id)
        local info = ffi.C.qorC_array_getArrayInfo(ctx, id)
        return tostring(before) .. tostring(after) .. tostring(info.data == nil) .. info.size
    )",
                                                    context.getID());
    // A new array starts unowned, and a deleted ID answers with null data and size 0 instead of
    // raising.
    EXPECT_EQ(result, "falsetruetrue0");
}

TEST_F(ArrayFFITest, InvalidContextIsAnErrorForTheScript) {
    EXPECT_EQ(luatest::eval<std::string>(L, "return tostring(pcall(ffi.C.qorC_array_new, -1, 1))"), "false");
}

}  // namespace
