// Entity rows against a plain vector of structs with the same eight fields. Every figure is
// reported per entity (the "per_entity" counter is the time for one entity).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "ecs/EntityManager.h"
#include "ecs/EntityTranslator.h"
#include "ecs/SnapshotManager.h"

namespace {

using ecs::data::Type;

constexpr uint32_t millionEntities = 1000000;
constexpr uint32_t snapshotEntities = 100000;

// Fields run in the same order as in mixedComponent. With usual 64-bit alignment the struct takes
// 32 bytes, padding included.
struct PlainEntity {
    bool alive = false;
    bool visible = false;
    int8_t team = 0;
    int16_t level = 0;
    int32_t health = 0;
    int32_t armour = 0;
    int64_t owner = 0;
    // A double, because the Float field it stands against is written as eight bytes in
    // BM_IterateRows.
    double speed = 0.0;
};

// The extra field gives a second layout for the translation case. Its default of 3 is a value the
// old rows have no field for.
ecs::ComponentDefinition mixedComponent(bool withExtraField) {
    ecs::ComponentDefinition component;
    component.setName("Mixed");
    const std::pair<const char*, Type> fields[] = {
        {"alive", Type::Bool},   {"visible", Type::Bool}, {"team", Type::Int8},   {"level", Type::Int16},
        {"health", Type::Int32}, {"armour", Type::Int32}, {"owner", Type::Int64}, {"speed", Type::Float},
    };
    for (const auto& [name, type] : fields) {
        ecs::FieldDefinition field;
        field.setName(name);
        field.setDataType(type);
        component.addField(field);
    }
    if (withExtraField) {
        ecs::FieldDefinition field;
        field.setName("added");
        field.setDataType(Type::Int32);
        field.setDefaultValue(ecs::data::Variant(int32_t{3}));
        component.addField(field);
    }
    return component;
}

// Component and entity are named "Mixed" with or without the extra field, so after two calls on
// one manager only the returned ids tell the two versions apart.
uint32_t registerMixedType(ecs::EntityManager& manager, bool withExtraField = false) {
    ecs::EntityDefinition entity;
    entity.setName("Mixed");
    entity.addComponent(manager.registerComponentDefinition(mixedComponent(withExtraField)));
    return manager.registerEntityDefinition(entity);
}

void spawnMany(ecs::EntityManager& manager, uint32_t type, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) manager.spawn(type);
}

// The rate flag multiplies the count by the iterations and divides by the time, and kInvert turns
// that into time per entity. Five iterations over 1,000,000 entities in 0.05 s give 0.05 /
// 5,000,000 = 10 ns.
void perEntity(benchmark::State& state, uint32_t entities) {
    state.counters["per_entity"] =
        benchmark::Counter(static_cast<double>(entities),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Times work on a manager that setup prepared; building and freeing the manager are not timed.
template <typename Setup, typename Work>
void timeOnFreshManager(benchmark::State& state, Setup setup, Work work) {
    // Pause and resume must alternate: the timer runs whenever the loop condition is evaluated,
    // and each pass pauses it first. What setup returns is handed on to work, here a type id or a
    // pair of them.
    for (auto _ : state) {
        state.PauseTiming();
        {
            ecs::EntityManager manager;
            const auto prepared = setup(manager);
            state.ResumeTiming();
            work(manager, prepared);
            // Paused before the closing brace because the manager's destructor runs there.
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

// Only the spawning is timed, as the type is registered in the setup step. Handing the data
// pointer to DoNotOptimize keeps the rows observable.
void BM_SpawnRows(benchmark::State& state) {
    timeOnFreshManager(
        state, [](ecs::EntityManager& manager) { return registerMixedType(manager); },
        [](ecs::EntityManager& manager, uint32_t type) {
            spawnMany(manager, type, millionEntities);
            benchmark::DoNotOptimize(manager.getEntityList(type).getFieldDataPointer());
        });
    perEntity(state, millionEntities);
}

// The vector reserves nothing, so its repeated growth and the moving of elements count in the
// time.
void BM_SpawnPlainVector(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<PlainEntity> entities;
        for (uint32_t i = 0; i < millionEntities; ++i) entities.push_back(PlainEntity());
        benchmark::DoNotOptimize(entities.data());
        state.PauseTiming();
        entities = {};
        state.ResumeTiming();
    }
    perEntity(state, millionEntities);
}

// Field offsets are looked up by name once, before timing. The loop then works on raw row bytes,
// as a system that has resolved its fields would.
void BM_IterateRows(benchmark::State& state) {
    ecs::EntityManager manager;
    const uint32_t type = registerMixedType(manager);
    spawnMany(manager, type, millionEntities);
    ecs::EntityList& list = manager.getEntityList(type);
    const auto& storage = list.getFieldStorage();
    const uint32_t component = manager.lookupComponentID("Mixed");
    const auto health =
        static_cast<uint32_t>(storage.resolveField(manager.lookupFieldID(component, "health")));
    const auto armour =
        static_cast<uint32_t>(storage.resolveField(manager.lookupFieldID(component, "armour")));
    const auto speed = static_cast<uint32_t>(storage.resolveField(manager.lookupFieldID(component, "speed")));
    const uint32_t rowBytes = list.getFieldDataObjectByteCount();
    for (auto _ : state) {
        // Fetched anew in each iteration, while the offsets and the row size are kept, since the
        // loop changes field values but no layout.
        uint8_t* data = list.getFieldDataPointer();
        for (uint32_t row = list.first(); row != list.end(); row = list.next(row)) {
            // The row number is widened before multiplying so that the byte offset can't wrap at
            // 32 bits.
            uint8_t* entity = data + std::size_t{row} * rowBytes;
            int32_t h;
            int32_t a;
            // memcpy reads and writes the fields without assuming that a row's bytes are aligned
            // for their types.
            std::memcpy(&h, entity + health, sizeof(h));
            std::memcpy(&a, entity + armour, sizeof(a));
            const double s = h + a;
            std::memcpy(entity + speed, &s, sizeof(s));
        }
        // Makes the compiler treat the written speeds as read, so the stores can't be dropped.
        benchmark::ClobberMemory();
    }
    perEntity(state, millionEntities);
}

// Does the same sum over contiguous structs, with no row links to follow and no offsets to add.
void BM_IteratePlainVector(benchmark::State& state) {
    std::vector<PlainEntity> entities(millionEntities);
    for (auto _ : state) {
        for (auto& entity : entities) entity.speed = entity.health + entity.armour;
        benchmark::ClobberMemory();
    }
    perEntity(state, millionEntities);
}

void BM_DespawnHalfAndCollect(benchmark::State& state) {
    timeOnFreshManager(
        state,
        [](ecs::EntityManager& manager) {
            const uint32_t type = registerMixedType(manager);
            spawnMany(manager, type, millionEntities);
            return type;
        },
        [](ecs::EntityManager& manager, uint32_t type) {
            // Despawns ids 1, 3, 5 up to 999,999, which is 500,000 entities, and counts on a fresh
            // manager numbering its entities from 1. The reported figure still divides by the full
            // million, kept rows included.
            for (int64_t id = 1; id <= millionEntities; id += 2) manager.despawn(id);
            manager.runGC(type);
        });
    perEntity(state, millionEntities);
}

// One manager serves all iterations. Each snapshot is removed before the next is taken, so they
// don't pile up, and the figure covers taking, restoring and removing together.
void BM_SnapshotTakeAndRestore(benchmark::State& state) {
    ecs::EntityManager manager;
    const uint32_t type = registerMixedType(manager);
    spawnMany(manager, type, snapshotEntities);
    ecs::SnapshotManager snapshots;
    snapshots.setManager(&manager);
    for (auto _ : state) {
        const int32_t id = snapshots.createSnapshot();
        snapshots.restoreSnapshot(id);
        snapshots.removeSnapshot(id);
    }
    perEntity(state, snapshotEntities);
}

// The old type gets its 100,000 entities before the new version is registered. A fresh manager per
// iteration gives every pass a full set of old rows to translate.
void BM_TranslateToNewVersion(benchmark::State& state) {
    timeOnFreshManager(
        state,
        [](ecs::EntityManager& manager) {
            const uint32_t oldType = registerMixedType(manager);
            spawnMany(manager, oldType, snapshotEntities);
            return std::make_pair(oldType, registerMixedType(manager, true));
        },
        [](ecs::EntityManager& manager, std::pair<uint32_t, uint32_t> types) {
            ecs::EntityTranslator(manager, types.first, types.second).translateAll();
        });
    perEntity(state, snapshotEntities);
}

}  // namespace

// The count is fixed at five because the library would otherwise choose it from the timed part
// alone, and the untimed setup and teardown would be repeated just as often.
BENCHMARK(BM_SpawnRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SpawnPlainVector)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IterateRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IteratePlainVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DespawnHalfAndCollect)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SnapshotTakeAndRestore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateToNewVersion)->Unit(benchmark::kMillisecond)->Iterations(5);
