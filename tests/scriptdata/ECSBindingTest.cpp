/*
 * Tests the qorC_ecs functions against the EntityManager they act on, first called directly from
 * C++ and then from Lua through LuaJIT's FFI. Game loads the schema into a manager and binds it to
 * a handle; the tests pass that handle on with an entity type ID, a row and a field offset, and
 * compare the answers with the manager's own lists. An offset belongs to one entity type, so it
 * has to be looked up again when an entity changes type. Handles live in a registry outside the
 * tests, so each test gives back the ones it took.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "ecs/DefinitionLoader.h"
#include "ecs/EntityManager.h"
#include "foundation/Error.h"
#include "scriptdata/ECSBinding.h"
#include "scriptdata/ECSRegistry.h"

namespace {

using ecs::EntityList;
using ecs::EntityManager;

// Every stored data type, a Constant of each kind scripts read, and a reference list.
const char* SCHEMA = R"({
    "components": [
        {"name": "Stats", "fields": [
            {"name": "b0", "type": "Bool"}, {"name": "b1", "type": "Bool"}, {"name": "b2", "type": "Bool"},
            {"name": "i8", "type": "Int8"}, {"name": "i16", "type": "Int16"},
            {"name": "i32", "type": "Int32", "default": 6}, {"name": "i64", "type": "Int64"},
            {"name": "f", "type": "Float"}, {"name": "s", "type": "String"},
            {"name": "owner", "type": "EntityID"}, {"name": "refs", "type": "RefList"},
            {"name": "k", "type": "Int32", "mutability": "Constant", "default": 42},
            {"name": "kf", "type": "Float", "mutability": "Constant", "default": 1.5},
            {"name": "ks", "type": "String", "mutability": "Constant", "default": "const"},
            {"name": "kb", "type": "Bool", "mutability": "Constant", "default": true}]},
        {"name": "Extra", "fields": [{"name": "e", "type": "Int32", "default": 5}]}],
    "entities": [
        {"name": "Unit", "components": ["Stats"]},
        {"name": "Big", "components": ["Stats", "Extra"]},
        {"name": "Plain", "components": ["Extra"]}]
})";

// A manager filled from SCHEMA and bound to a handle for as long as the object lives. The
// destructor body runs before the members are destroyed, so the handle is released while the
// manager still exists.
struct Game {
    Game() {
        loader.setManager(&manager);
        loader.loadFromJSON(SCHEMA, std::strlen(SCHEMA), "test");
        // The entities in the schema refer to components by name, so the components are registered
        // first.
        loader.registerComponents("test");
        loader.registerEntities("test");
        handle = qorc::bindECS(manager);
    }
    ~Game() { qorc::unbindECS(handle); }

    int type(const char* name) const { return static_cast<int>(manager.lookupEntityTypeID(name)); }
    std::uint32_t field(const char* component, const char* name) const {
        return manager.lookupFieldID(manager.lookupComponentID(component), name);
    }
    EntityList& list(const char* typeName) {
        return manager.getEntityList(manager.lookupEntityTypeID(typeName));
    }

    // The loader holds the manager's address. Members are destroyed in reverse order, so declaring
    // the manager first lets it outlive the loader.
    EntityManager manager;
    ecs::DefinitionLoader loader;
    int handle = -1;
};

TEST(ECSRegistryTest, HandlesAreReusedAndTrailingEntriesDropped) {
    // The handle numbers expected below start at 0, which holds only if nothing else is bound.
    ASSERT_EQ(qorc::getECSBindingCount(), 0u);
    EntityManager a, b, c;
    EXPECT_EQ(qorc::bindECS(a), 0);
    EXPECT_EQ(qorc::bindECS(b), 1);
    EXPECT_EQ(qorc::bindECS(c), 2);
    // Releasing a handle in the middle leaves an empty slot, so c keeps handle 2. The next bind
    // fills slot 1 instead of adding a fourth.
    qorc::unbindECS(1);
    EXPECT_EQ(qorc::getECS(1), nullptr);
    EXPECT_EQ(qorc::bindECS(b), 1);
    EXPECT_EQ(qorc::getECS(1), &b);
    // Slot 1 is emptied first and stays, because slot 2 behind it is in use. Releasing 2 then
    // drops both, which takes the count from 3 to 1.
    qorc::unbindECS(1);
    qorc::unbindECS(2);
    EXPECT_EQ(qorc::getECSBindingCount(), 1u);
    EXPECT_EQ(datatest::errorText([] { qorc::getBinding(1); }),
              "Attempt to access invalid entity manager handle 1");
    qorc::unbindECS(0);
    EXPECT_EQ(qorc::getECSBindingCount(), 0u);
}

// Unchecked, each of these would dereference a null or out-of-range registry entry.
TEST(ECSRegistryTest, EveryFunctionChecksItsHandleFirst) {
    EntityManager manager;
    const int bound = qorc::bindECS(manager);
    // Bound last and released at once, this handle was valid a moment ago and now lies just past
    // the end of the registry. With -1 and 1000 it covers a negative, a recently released and a
    // far too large handle.
    const int stale = qorc::bindECS(manager);
    qorc::unbindECS(stale);
    const char bytes[] = "x";
    for (int h : {-1, stale, 1000}) {
        // The calls capture h by reference, so the table is built anew for each handle. The other
        // arguments are mostly zeros on a manager without any entity types; an error about one of
        // them would not match the expected text, which shows that the handle is checked first.
        const std::function<void()> calls[] = {
            [&] { qorC_ecs_lookUpField(h, "a", "b"); },
            [&] { qorC_ecs_lookUpEntityType(h, "a"); },
            [&] { qorC_ecs_getEntityTypeName(h, 0); },
            [&] { qorC_ecs_entityTypeHasComponent(h, 0, "a"); },
            [&] { qorC_ecs_getFieldType(h, 0); },
            [&] { qorC_ecs_getFieldSemantics(h, 0); },
            [&] { qorC_ecs_getFieldMutability(h, 0); },
            [&] { qorC_ecs_getFieldOffset(h, 0, 0); },
            [&] { qorC_ecs_getConstantOffset(h, 0, 0); },
            [&] { qorC_ecs_getEntityFieldPointer(h, 0); },
            [&] { qorC_ecs_getEntityFieldByteCount(h, 0); },
            [&] { qorC_ecs_spawnEntity(h, 0); },
            [&] { qorC_ecs_despawnEntity(h, 1); },
            [&] { qorC_ecs_entityExists(h, 1); },
            [&] { qorC_ecs_getEntityType(h, 1); },
            [&] { qorC_ecs_getEntityIndex(h, 1); },
            [&] { qorC_ecs_getFirstEntity(h, 0); },
            [&] { qorC_ecs_getNextEntity(h, 0, 0); },
            [&] { qorC_ecs_getLastEntity(h, 0); },
            [&] { qorC_ecs_getEntityID(h, 0, 0); },
            [&] { qorC_ecs_translateEntity(h, 1, 0); },
            [&] { qorC_ecs_isEntityReadable(h, 0, 0); },
            [&] { qorC_ecs_isEntityWritable(h, 0, 0); },
            [&] { qorC_ecs_getFieldBool(h, 0, 0, 0); },
            [&] { qorC_ecs_setFieldBool(h, 0, 0, 0, true); },
            [&] { qorC_ecs_getConstantBool(h, 0, 0); },
            [&] { qorC_ecs_setConstantBool(h, 0, 0, true); },
            [&] { qorC_ecs_getFieldInt8(h, 0, 0, 0); },
            [&] { qorC_ecs_setFieldInt8(h, 0, 0, 0, 1); },
            [&] { qorC_ecs_getConstantInt8(h, 0, 0); },
            [&] { qorC_ecs_setConstantInt8(h, 0, 0, 1); },
            [&] { qorC_ecs_getFieldInt16(h, 0, 0, 0); },
            [&] { qorC_ecs_setFieldInt16(h, 0, 0, 0, 1); },
            [&] { qorC_ecs_getConstantInt16(h, 0, 0); },
            [&] { qorC_ecs_setConstantInt16(h, 0, 0, 1); },
            [&] { qorC_ecs_getFieldInt32(h, 0, 0, 0); },
            [&] { qorC_ecs_setFieldInt32(h, 0, 0, 0, 1); },
            [&] { qorC_ecs_getConstantInt32(h, 0, 0); },
            [&] { qorC_ecs_setConstantInt32(h, 0, 0, 1); },
            [&] { qorC_ecs_getFieldInt64(h, 0, 0, 0); },
            [&] { qorC_ecs_setFieldInt64(h, 0, 0, 0, 1); },
            [&] { qorC_ecs_getConstantInt64(h, 0, 0); },
            [&] { qorC_ecs_setConstantInt64(h, 0, 0, 1); },
            [&] { qorC_ecs_getFieldFloat(h, 0, 0, 0); },
            [&] { qorC_ecs_setFieldFloat(h, 0, 0, 0, 1); },
            [&] { qorC_ecs_getConstantFloat(h, 0, 0); },
            [&] { qorC_ecs_setConstantFloat(h, 0, 0, 1); },
            [&] { qorC_ecs_getFieldString(h, 0, 0, 0); },
            [&] { qorC_ecs_getFieldStringLength(h, 0, 0, 0); },
            [&] { qorC_ecs_setFieldString(h, 0, 0, 0, bytes, 1); },
            [&] { qorC_ecs_getConstantString(h, 0, 0); },
            [&] { qorC_ecs_getConstantStringLength(h, 0, 0); },
            [&] { qorC_ecs_setConstantString(h, 0, 0, bytes, 1); },
            [&] { qorC_ecs_getRefListLength(h, 0, 0, 0); },
            [&] { qorC_ecs_setRefListLength(h, 0, 0, 0, 1); },
            [&] { qorC_ecs_getRefListEntry(h, 0, 0, 0, 0); },
            [&] { qorC_ecs_setRefListEntry(h, 0, 0, 0, 0, 1); },
            [&] { qorC_ecs_addSortedRefListEntry(h, 0, 0, 0, 1); },
            [&] { qorC_ecs_removeSortedRefListEntry(h, 0, 0, 0, 1); },
        };
        // Pins the number of calls listed, so an entry lost in an edit is noticed. A new entry
        // needs this number raised.
        ASSERT_EQ(std::size(calls), 59u);
        // The lambdas have no printable name, so the index tells which call failed.
        for (std::size_t i = 0; i < std::size(calls); ++i)
            EXPECT_EQ(datatest::errorText(calls[i]),
                      "Attempt to access invalid entity manager handle " + std::to_string(h))
                << "function " << i;
    }
    qorc::unbindECS(bound);
}

TEST(ECSBindingTest, LookUpsAndTypeInformation) {
    Game game;
    // Unit has the Stats component and Plain does not, which gives the checks below a type with
    // and a type without each Stats field.
    const int h = game.handle, unit = game.type("Unit"), plain = game.type("Plain");
    const int i32 = qorC_ecs_lookUpField(h, "Stats", "i32"), k = qorC_ecs_lookUpField(h, "Stats", "k");
    EXPECT_EQ(static_cast<std::uint32_t>(i32), game.field("Stats", "i32"));
    // An unknown component and an unknown field in a known component both answer -1.
    EXPECT_EQ(qorC_ecs_lookUpField(h, "Nope", "i32"), -1);
    EXPECT_EQ(qorC_ecs_lookUpField(h, "Stats", "nope"), -1);
    EXPECT_EQ(qorC_ecs_lookUpEntityType(h, "Unit"), unit);
    EXPECT_EQ(qorC_ecs_lookUpEntityType(h, "Nope"), -1);
    EXPECT_STREQ(qorC_ecs_getEntityTypeName(h, unit), "Unit");
    // Undefined type IDs give an empty string, not a null pointer.
    EXPECT_STREQ(qorC_ecs_getEntityTypeName(h, 999), "");
    EXPECT_STREQ(qorC_ecs_getEntityTypeName(h, -1), "");
    EXPECT_TRUE(qorC_ecs_entityTypeHasComponent(h, unit, "Stats"));
    EXPECT_FALSE(qorC_ecs_entityTypeHasComponent(h, plain, "Stats"));
    EXPECT_FALSE(qorC_ecs_entityTypeHasComponent(h, unit, "Nope"));
    EXPECT_FALSE(qorC_ecs_entityTypeHasComponent(h, 999, "Stats"));
    const int owner = qorC_ecs_lookUpField(h, "Stats", "owner"),
              refs = qorC_ecs_lookUpField(h, "Stats", "refs");
    // Scripts receive plain numbers here: type 3 is Int32 and 7 is RefList, semantics 1 is the
    // EntityID field and 0 an ordinary Int32, and mutability 2 is Constant. Changing the order of
    // the underlying values would change what scripts see.
    EXPECT_EQ(qorC_ecs_getFieldType(h, i32), 3);
    EXPECT_EQ(qorC_ecs_getFieldType(h, refs), 7);
    EXPECT_EQ(qorC_ecs_getFieldSemantics(h, owner), 1);
    EXPECT_EQ(qorC_ecs_getFieldSemantics(h, i32), 0);
    EXPECT_EQ(qorC_ecs_getFieldMutability(h, k), 2);
    for (int bad : {-1, 9999}) {
        EXPECT_EQ(qorC_ecs_getFieldType(h, bad), -1);
        EXPECT_EQ(qorC_ecs_getFieldSemantics(h, bad), -1);
        EXPECT_EQ(qorC_ecs_getFieldMutability(h, bad), -1);
    }
    // Fields and constants have separate offsets. Asking for a constant's field offset, a field's
    // constant offset, or a field the type lacks gives -1, so a caller has to test for -1 before
    // using the result as an offset.
    EXPECT_GE(qorC_ecs_getFieldOffset(h, unit, i32), 8);
    EXPECT_EQ(qorC_ecs_getFieldOffset(h, unit, k), -1);
    EXPECT_EQ(qorC_ecs_getFieldOffset(h, plain, i32), -1);
    EXPECT_GE(qorC_ecs_getConstantOffset(h, unit, k), 0);
    EXPECT_EQ(qorC_ecs_getConstantOffset(h, unit, i32), -1);
    // Type IDs out of range answer -1 instead of reading past the type table.
    for (int bad : {-1, 999}) {
        EXPECT_EQ(qorC_ecs_getFieldOffset(h, bad, i32), -1);
        EXPECT_EQ(qorC_ecs_getConstantOffset(h, bad, k), -1);
    }
    // The pointer is the list's own storage, not a copy, and the byte count is the distance from
    // one entity's data to the next.
    EXPECT_EQ(qorC_ecs_getEntityFieldPointer(h, unit), game.list("Unit").getFieldDataPointer());
    EXPECT_EQ(qorC_ecs_getEntityFieldByteCount(h, unit),
              static_cast<int>(game.list("Unit").getFieldDataObjectByteCount()));
}

TEST(ECSBindingTest, UndefinedTypesRaiseInsteadOfIndexingPastTheLists) {
    Game game;
    const int h = game.handle;
    // The message prints the type ID as an unsigned 32-bit number, so -1 appears in it as
    // 4294967295.
    for (int bad : {-1, 999}) {
        const std::function<void()> calls[] = {
            [&] { qorC_ecs_spawnEntity(h, bad); },
            [&] { qorC_ecs_getFirstEntity(h, bad); },
            [&] { qorC_ecs_getLastEntity(h, bad); },
            [&] { qorC_ecs_getEntityFieldPointer(h, bad); },
            [&] { qorC_ecs_getEntityFieldByteCount(h, bad); },
            [&] { qorC_ecs_isEntityReadable(h, bad, 0); },
        };
        for (const auto& call : calls)
            EXPECT_EQ(datatest::errorText(call), "Invalid entity list requested (ID = " +
                                                     std::to_string(static_cast<std::uint32_t>(bad)) + ")");
    }
    // Without entities the first row equals the last, which is the condition that ends an
    // iteration, so a loop over an empty list does nothing.
    EXPECT_EQ(qorC_ecs_getFirstEntity(h, game.type("Unit")), qorC_ecs_getLastEntity(h, game.type("Unit")));
}

TEST(ECSBindingTest, EntitiesIterationAndTranslation) {
    Game game;
    const int h = game.handle, unit = game.type("Unit"), big = game.type("Big");
    EXPECT_EQ(qorC_ecs_getFirstEntity(h, unit), qorC_ecs_getLastEntity(h, unit));
    // Declarators in one declaration are evaluated from left to right, so these entities get the
    // IDs 1, 2 and 3 and the rows 1, 2 and 3 in that order. IDs travel as doubles, the number type
    // of Lua.
    const double first = qorC_ecs_spawnEntity(h, unit), second = qorC_ecs_spawnEntity(h, unit),
                 third = qorC_ecs_spawnEntity(h, unit);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(qorC_ecs_getEntityIndex(h, second), 2);
    // Despawning the middle entity leaves a hole and moves nothing: the third entity stays at row
    // 3. The iteration steps from row 1 to row 3, and the last row is 4, one past the highest row
    // in use.
    qorC_ecs_despawnEntity(h, second);
    std::vector<int> visited;
    for (int row = qorC_ecs_getFirstEntity(h, unit); row != qorC_ecs_getLastEntity(h, unit);
         row = qorC_ecs_getNextEntity(h, unit, row))
        visited.push_back(row);
    EXPECT_EQ(visited, (std::vector<int>{1, 3}));
    EXPECT_EQ(qorC_ecs_getLastEntity(h, unit), 4);
    EXPECT_EQ(qorC_ecs_getEntityID(h, unit, 3), third);
    // The hole, the end row, a row far outside and a negative row all answer with ID 0, so 0 means
    // that the row holds no entity.
    for (int row : {2, 4, 99, -1}) EXPECT_EQ(qorC_ecs_getEntityID(h, unit, row), 0) << row;
    // Row 0 can be read but not written, and the iteration above did not visit it. Spawned
    // entities start at row 1.
    EXPECT_TRUE(qorC_ecs_isEntityReadable(h, unit, 0));
    EXPECT_FALSE(qorC_ecs_isEntityWritable(h, unit, 0));
    EXPECT_TRUE(qorC_ecs_isEntityWritable(h, unit, 1));
    for (int row : {2, 4}) {
        EXPECT_FALSE(qorC_ecs_isEntityReadable(h, unit, row));
        EXPECT_FALSE(qorC_ecs_isEntityWritable(h, unit, row));
    }
    // Queries about a despawned entity answer -1, while the attempt to despawn it again raises an
    // error.
    EXPECT_EQ(qorC_ecs_getEntityType(h, second), -1);
    EXPECT_EQ(qorC_ecs_getEntityIndex(h, second), -1);
    EXPECT_EQ(datatest::errorText([&] { qorC_ecs_despawnEntity(h, second); }),
              "Attempt to despawn non-existent entity (ID = 2)");

    // IDs are truncated toward zero; NaN and oversized values go through the saturating helper.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(qorC_ecs_getEntityIndex(h, first + 0.9), 1);
    EXPECT_FALSE(qorC_ecs_entityExists(h, nan));
    EXPECT_EQ(qorC_ecs_getEntityType(h, 1e300), -1);
    EXPECT_EQ(qorC_ecs_getEntityType(h, -INFINITY), -1);
    // The 0 in the message is the ID that NaN is turned into.
    EXPECT_EQ(datatest::errorText([&] { qorC_ecs_despawnEntity(h, nan); }),
              "Attempt to despawn non-existent entity (ID = 0)");

    // The value 77 differs from the field's default of 6, so after the move a copied value can be
    // told from a fresh one.
    const int i32 = qorC_ecs_getFieldOffset(h, unit, qorC_ecs_lookUpField(h, "Stats", "i32"));
    qorC_ecs_setFieldInt32(h, unit, 3, i32, 77);
    // The entity keeps its ID but moves to the list of Big, where it gets a new row. Fields of the
    // shared Stats component are carried over, while the field of Extra, which Unit lacks, starts
    // with its default of 5.
    qorC_ecs_translateEntity(h, third, big);
    EXPECT_EQ(qorC_ecs_getEntityType(h, third), big);
    const int row = qorC_ecs_getEntityIndex(h, third);
    EXPECT_EQ(qorC_ecs_getEntityID(h, big, row), third);
    // The offsets used for Unit say nothing about the layout of Big, so both fields are looked up
    // again for the new type.
    const int bigI32 = qorC_ecs_getFieldOffset(h, big, qorC_ecs_lookUpField(h, "Stats", "i32"));
    const int bigE = qorC_ecs_getFieldOffset(h, big, qorC_ecs_lookUpField(h, "Extra", "e"));
    EXPECT_EQ(qorC_ecs_getFieldInt32(h, big, row, bigI32), 77);
    EXPECT_EQ(qorC_ecs_getFieldInt32(h, big, row, bigE), 5);
    // A dead entity fails when its current type is read, before any move; a living entity with an
    // undefined target type gets a different message.
    EXPECT_EQ(datatest::errorText([&] { qorC_ecs_translateEntity(h, second, big); }),
              "Attempt to access type of non-existent entity (ID = 2)");
    EXPECT_EQ(datatest::errorText([&] { qorC_ecs_translateEntity(h, first, 999); }),
              "Attempt to translate entity to non-existent type (TypeID = 999)");
}

TEST(ECSBindingTest, SortedReferenceListsAndLengths) {
    Game game;
    const int h = game.handle, unit = game.type("Unit");
    qorC_ecs_spawnEntity(h, unit);
    const int slot = qorC_ecs_getFieldOffset(h, unit, qorC_ecs_lookUpField(h, "Stats", "refs"));
    // This refers to the engine's own list for the entity at row 1, so each change made through
    // the binding shows up in it directly.
    EntityList::RefList& list = game.list("Unit").getRefList(1, EntityList::RefListOffset{slot});
    list = {3, 7, 9};
    // Each step works on the list the step before it left. Adding 7 again creates no duplicate,
    // and removing the absent 4 changes nothing. IDs are truncated, so 1.9 is inserted as 1 at the
    // front and 9.5 removes 9.
    const struct {
        bool add;
        double id;
        EntityList::RefList after;
    } steps[] = {
        {true, 5, {3, 5, 7, 9}}, {true, 7, {3, 5, 7, 9}},   {false, 4, {3, 5, 7, 9}},
        {false, 3, {5, 7, 9}},   {true, 1.9, {1, 5, 7, 9}}, {false, 9.5, {1, 5, 7}},
    };
    for (const auto& step : steps) {
        if (step.add)
            qorC_ecs_addSortedRefListEntry(h, unit, 1, slot, step.id);
        else
            qorC_ecs_removeSortedRefListEntry(h, unit, 1, slot, step.id);
        EXPECT_EQ(list, step.after) << (step.add ? "add " : "remove ") << step.id;
    }
    list = {4, 8};
    // Growing from 2 to 4 entries fills the new places with ID 0 and keeps the old ones. Shrinking
    // cuts entries off the end.
    qorC_ecs_setRefListLength(h, unit, 1, slot, 4);
    EXPECT_EQ(list, (EntityList::RefList{4, 8, 0, 0}));
    qorC_ecs_setRefListLength(h, unit, 1, slot, 1);
    EXPECT_EQ(list, EntityList::RefList{4});
    // The list has one entry, so index 1 is just past its end: reading there gives 0 and writing
    // there is ignored, without growing the list. Only the write to index 0 takes effect, with
    // 12.7 truncated to 12.
    EXPECT_EQ(qorC_ecs_getRefListEntry(h, unit, 1, slot, 1), 0);
    qorC_ecs_setRefListEntry(h, unit, 1, slot, 1, 12);
    qorC_ecs_setRefListEntry(h, unit, 1, slot, 0, 12.7);
    EXPECT_EQ(list, EntityList::RefList{12});
    // A negative length from a script: refused without allocating 2^32 entries.
    qorC_ecs_setRefListLength(h, unit, 1, slot, static_cast<std::uint32_t>(-1));
    // The smallest length that would be negative as a signed 32-bit number. Like 4294967295 above,
    // it leaves the list as it was.
    qorC_ecs_setRefListLength(h, unit, 1, slot, 0x80000000u);
    EXPECT_EQ(list, EntityList::RefList{12});
    EXPECT_EQ(qorC_ecs_getRefListLength(h, unit, 1, slot), 1);
}

// The script side, through LuaJIT's FFI with the header's declarations.
class ECSFFITest : public datatest::FFITest {
protected:
    ECSFFITest() : FFITest({"ECSBinding.h"}) {
        // The base class has declared the header and the game member is bound by the time this
        // body runs. The script leaves its names as globals, so the tests can use h, unit, C, row,
        // offset and constant without passing them again.
        luatest::run(L, R"(
            h, unit = ...
            C = ffi.C
            function offset(name) return C.qorC_ecs_getFieldOffset(h, unit, C.qorC_ecs_lookUpField(h, "Stats", name)) end
            function constant(name) return C.qorC_ecs_getConstantOffset(h, unit, C.qorC_ecs_lookUpField(h, "Stats", name)) end
            row = C.qorC_ecs_getEntityIndex(h, C.qorC_ecs_spawnEntity(h, unit))
        )",
                     game.handle, game.type("Unit"));
        row = luatest::eval<std::uint32_t>(L, "return row");
    }

    // Reads the stored bytes without going through the binding, so a mistake in the binding can't
    // cancel itself out. T must have the width of the stored value; a Float field is read as a
    // double. Copying with memcpy avoids any demand on alignment.
    template <typename T>
    T read(const char* field) {
        T value{};
        std::memcpy(&value, address(field), sizeof(T));
        return value;
    }
    template <typename T>
    void write(const char* field, T value) {
        std::memcpy(address(field), &value, sizeof(T));
    }
    // The start of the list's data, plus row times the size of one entity's data, plus the field's
    // offset in it. It is computed anew on each call because the storage may move when entities
    // are added. Bool fields don't fit this sum, as their offsets count bits.
    std::uint8_t* address(const char* field) {
        EntityList& list = game.list("Unit");
        return list.getFieldDataPointer() + row * list.getFieldDataObjectByteCount() +
               list.getFieldStorage().resolveField(game.field("Stats", field));
    }
    std::string script(const std::string& code) { return luatest::eval<std::string>(L, code); }

    Game game;
    std::uint32_t row = 0;
};

TEST_F(ECSFFITest, NumberFieldsRoundTrip) {
    const struct {
        const char* write;
        std::function<std::string()> engineValue;
        std::function<void()> engineWrite;
        const char* read;
        std::string scriptValue;
    } cases[] = {
        {"C.qorC_ecs_setFieldInt8(h, unit, row, offset('i8'), 300)",
         [&] { return std::to_string(read<std::int8_t>("i8")); }, [&] { write<std::int8_t>("i8", -7); },
         "C.qorC_ecs_getFieldInt8(h, unit, row, offset('i8'))", "-7"},
        {"C.qorC_ecs_setFieldInt16(h, unit, row, offset('i16'), 70000)",
         [&] { return std::to_string(read<std::int16_t>("i16")); },
         [&] { write<std::int16_t>("i16", -30000); }, "C.qorC_ecs_getFieldInt16(h, unit, row, offset('i16'))",
         "-30000"},
        {"C.qorC_ecs_setFieldInt32(h, unit, row, offset('i32'), -123456789)",
         [&] { return std::to_string(read<std::int32_t>("i32")); },
         [&] { write<std::int32_t>("i32", 2147483647); },
         "C.qorC_ecs_getFieldInt32(h, unit, row, offset('i32'))", "2147483647"},
        {"C.qorC_ecs_setFieldInt64(h, unit, row, offset('i64'), 4611686018427387905LL)",
         [&] { return std::to_string(read<std::int64_t>("i64")); },
         [&] { write<std::int64_t>("i64", -9223372036854775807LL); },
         "C.qorC_ecs_getFieldInt64(h, unit, row, offset('i64'))", "-9223372036854775807LL"},
        {"C.qorC_ecs_setFieldFloat(h, unit, row, offset('f'), 2.5)",
         [&] { return std::to_string(read<double>("f")); }, [&] { write<double>("f", -0.125); },
         "C.qorC_ecs_getFieldFloat(h, unit, row, offset('f'))", "-0.125"},
    };
    // The engine writes after the script, so the value read back by the script must be the
    // engine's. An Int64 reaches Lua as a boxed 64-bit integer, which tostring prints with the
    // suffix LL; the other types arrive as ordinary numbers.
    for (const auto& c : cases) {
        luatest::run(L, c.write);
        c.engineWrite();
        EXPECT_EQ(script("return tostring(" + std::string(c.read) + ")"), c.scriptValue) << c.read;
    }
    EXPECT_EQ(read<std::int8_t>("i8"), -7);
    // Now the other direction: the script writes last and the engine reads the raw bytes.
    luatest::run(L, "C.qorC_ecs_setFieldInt8(h, unit, row, offset('i8'), 300)");
    luatest::run(L, "C.qorC_ecs_setFieldInt16(h, unit, row, offset('i16'), 70000)");
    luatest::run(L, "C.qorC_ecs_setFieldInt32(h, unit, row, offset('i32'), -123456789)");
    luatest::run(L, "C.qorC_ecs_setFieldInt64(h, unit, row, offset('i64'), 4611686018427387905LL)");
    luatest::run(L, "C.qorC_ecs_setFieldFloat(h, unit, row, offset('f'), 2.5)");
    // Numbers too large for the field keep only their low bits: 300 - 256 leaves 44, and 70000 -
    // 65536 leaves 4464.
    EXPECT_EQ(read<std::int8_t>("i8"), 44);
    EXPECT_EQ(read<std::int16_t>("i16"), 4464);
    EXPECT_EQ(read<std::int32_t>("i32"), -123456789);
    // The value is 2^62 + 1, which a double can't hold exactly. The LL literal in the script keeps
    // it an integer all the way; as a plain Lua number it would lose the final 1.
    EXPECT_EQ(read<std::int64_t>("i64"), (std::int64_t{1} << 62) + 1);
    EXPECT_EQ(read<double>("f"), 2.5);
}

TEST_F(ECSFFITest, BoolsChangeOnlyTheirBit) {
    // The offset of a Bool counts bits, not bytes: offset 65, for example, would be bit 1 of byte
    // 8. Neighbouring Bool fields take consecutive bits.
    const std::uint32_t bitOffset = static_cast<std::uint32_t>(luatest::eval<int>(L, "return offset('b1')"));
    EXPECT_EQ(bitOffset, static_cast<std::uint32_t>(luatest::eval<int>(L, "return offset('b0')")) + 1);
    EntityList& list = game.list("Unit");
    // Every bit of the byte is set except the one for b1; if that is bit 1, the byte is 0xFD.
    // Writing true must give 0xFF and writing false must give 0xFD again, so a setter that touched
    // any other bit would be noticed.
    std::uint8_t* byte =
        list.getFieldDataPointer() + row * list.getFieldDataObjectByteCount() + bitOffset / 8;
    *byte = static_cast<std::uint8_t>(~(1u << (bitOffset % 8)));
    luatest::run(L, "C.qorC_ecs_setFieldBool(h, unit, row, offset('b1'), true)");
    EXPECT_EQ(*byte, 0xFF);
    EXPECT_EQ(script("return tostring(C.qorC_ecs_getFieldBool(h, unit, row, offset('b1')))"), "true");
    luatest::run(L, "C.qorC_ecs_setFieldBool(h, unit, row, offset('b1'), false)");
    EXPECT_EQ(*byte, static_cast<std::uint8_t>(~(1u << (bitOffset % 8))));
    // b0 still reads true because its bit was among those set above and neither write touched it.
    EXPECT_EQ(script("return tostring(C.qorC_ecs_getFieldBool(h, unit, row, offset('b0'))) .. "
                     "tostring(C.qorC_ecs_getFieldBool(h, unit, row, offset('b1')))"),
              "truefalse");
}

TEST_F(ECSFFITest, StringsKeepEmbeddedZerosAndConstantsAreShared) {
    // The length is passed along because the text has a zero byte in its middle; counting up to
    // the first zero would store only two of the five bytes.
    luatest::run(L, "C.qorC_ecs_setFieldString(h, unit, row, offset('s'), 'ab\\0cd', 5)");
    const std::uint32_t slot = static_cast<std::uint32_t>(luatest::eval<int>(L, "return offset('s')"));
    EXPECT_EQ(game.list("Unit").getFieldStorage().getString(row, slot), std::string("ab\0cd", 5));
    // Given the length, ffi.string copies that many bytes instead of stopping at the first zero.
    EXPECT_EQ(script(R"(
        local n = C.qorC_ecs_getFieldStringLength(h, unit, row, offset('s'))
        return ffi.string(C.qorC_ecs_getFieldString(h, unit, row, offset('s')), n) == 'ab\0cd' and 'same' or 'differs'
    )"),
              "same");
    // Constant functions take no row, since the type holds one value for all its entities. The
    // script raises k from 42 to 43, flips kb and replaces ks. ffi.string copies the old text
    // before the replacement, so the result is "const", then 1.5, then the new length 3.
    EXPECT_EQ(script(R"(
        C.qorC_ecs_setConstantInt32(h, unit, constant('k'), C.qorC_ecs_getConstantInt32(h, unit, constant('k')) + 1)
        C.qorC_ecs_setConstantBool(h, unit, constant('kb'), not C.qorC_ecs_getConstantBool(h, unit, constant('kb')))
        local text = ffi.string(C.qorC_ecs_getConstantString(h, unit, constant('ks')))
        C.qorC_ecs_setConstantString(h, unit, constant('ks'), 'new', 3)
        return text .. C.qorC_ecs_getConstantFloat(h, unit, constant('kf')) .. C.qorC_ecs_getConstantStringLength(h, unit, constant('ks'))
    )"),
              "const1.53");
    // The engine finds the constants in a single object at index 0.
    const ecs::DataStorage& constants = game.list("Unit").getConstantStorage();
    std::int32_t k = 0;
    std::memcpy(&k, constants.getObjectPointer(0) + constants.resolveField(game.field("Stats", "k")), 4);
    EXPECT_EQ(k, 43);
    EXPECT_EQ(
        constants.getString(0, static_cast<std::uint32_t>(constants.resolveField(game.field("Stats", "ks")))),
        "new");
    // As with fields, the offset of a Bool constant counts bits. Its default was true, so a
    // cleared bit shows that the script's change arrived.
    const int kb = constants.resolveField(game.field("Stats", "kb"));
    EXPECT_EQ((constants.getObjectPointer(0)[kb / 8] >> (kb % 8)) & 1, 0);
}

TEST_F(ECSFFITest, IterationFromAScript) {
    // The fixture has already spawned entity 1, so a is 2 and b is 3. The ID 2.9 is truncated and
    // despawns entity 2, which leaves 1 and 3 for the loop to find.
    EXPECT_EQ(script(R"(
        local a = C.qorC_ecs_spawnEntity(h, unit)
        local b = C.qorC_ecs_spawnEntity(h, unit)
        C.qorC_ecs_despawnEntity(h, a + 0.9)
        local ids = {}
        local r = C.qorC_ecs_getFirstEntity(h, unit)
        while r ~= C.qorC_ecs_getLastEntity(h, unit) do
            ids[#ids + 1] = C.qorC_ecs_getEntityID(h, unit, r)
            r = C.qorC_ecs_getNextEntity(h, unit, r)
        end
        return table.concat(ids, ",")
    )"),
              "1,3");
}

TEST_F(ECSFFITest, StaleHandleFailsTheScriptCall) {
    const int stale = game.handle;
    qorc::unbindECS(game.handle);
    // The three dots stand for the stale handle. The binding's error crosses the FFI call as a Lua
    // error, which pcall turns into false.
    EXPECT_EQ(luatest::eval<std::string>(L, "return tostring(pcall(C.qorC_ecs_spawnEntity, ..., 0))", stale),
              "false");
    // The destructor of Game releases game.handle, so it needs a valid one again. The freed slot
    // is reused, which gives the same number as before.
    game.handle = qorc::bindECS(game.manager);
    EXPECT_EQ(game.handle, stale);
}

}  // namespace
