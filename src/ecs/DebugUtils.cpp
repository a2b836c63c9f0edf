/*
 * Logs the memory layout of an entity type for debugging. It walks the type's components, sorts
 * their non-text fields into row fields and constants, looks up each position in the matching
 * storage, then orders both lists and prints them with names from the manager. It only reads the
 * manager.
 */
#include "ecs/DebugUtils.h"

#include <algorithm>
#include <vector>

#include "ecs/EntityManager.h"
#include "foundation/Error.h"
#include "foundation/Logger.h"

namespace ecs::debug {

namespace {

struct FieldData {
    uint32_t componentID;
    uint32_t fieldID;
    data::Type type;
    // In the unit of the recorded position: bits for Bool, bytes for numbers.
    int32_t offset;
};

void sortByOffset(std::vector<FieldData>& list) {
    std::sort(list.begin(), list.end(), [](const FieldData& a, const FieldData& b) {
        // Equal offsets do occur, for instance a Bool at bit 1 and an Int8 at byte 1. The field ID
        // then decides, which keeps the output the same from run to run, as std::sort is not
        // stable.
        return a.offset != b.offset ? a.offset < b.offset : a.fieldID < b.fieldID;
    });
}

void logFields(Logger& log, const EntityManager& manager, const std::vector<FieldData>& list) {
    for (const FieldData& entry : list) {
        const ComponentDefinition& component = manager.getComponentDefinition(entry.componentID);
        const FieldDefinition& field = manager.getFieldDefinition(entry.fieldID);
        const int64_t offset = entry.offset;
        // Starts from a byte offset and 8 bits, which suits Int8; the switch adjusts the other
        // sizes. The end is exclusive, so an Int32 at byte 4 prints as [32~64], and a Bool at bit
        // 9 as [9~10]. The 64-bit type keeps the multiplication by 8 from overflowing.
        int64_t firstBit = 8 * offset;
        int64_t bitCount = 8;
        switch (entry.type) {
            case data::Type::Bool:
                firstBit = offset, bitCount = 1;
                break;
            case data::Type::Int16:
                bitCount = 16;
                break;
            case data::Type::Int32:
                bitCount = 32;
                break;
            case data::Type::Int64:
            case data::Type::Float:
                bitCount = 64;
                break;
            default:
                break;
        }
        log.debug("{}.{} : {} [{}~{}]", component.getName(), field.getName(),
                  data::getTypeInfo(entry.type).name, firstBit, firstBit + bitCount);
    }
}

}  // namespace

void dumpStorageLayout(const EntityManager& manager, uint32_t typeID) {
    Logger log("ECSDebug", Logger::Level::debug);
    // Checked before the list is fetched, since the ID is used to select it.
    if (typeID >= manager.getEntityTypeIDCount()) {
        throw Error("Invalid entity list requested (ID = " + std::to_string(typeID) + ")");
    }
    const EntityList& list = manager.getEntityList(typeID);
    const EntityDefinition& definition = list.getDefinition();
    std::vector<FieldData> fields;
    std::vector<FieldData> constants;
    for (auto it = definition.componentsBegin(); it != definition.componentsEnd(); ++it) {
        // Component IDs that are not registered have no fields in the layout.
        if (!manager.hasComponentDefinition(*it)) continue;
        const ComponentDefinition& component = manager.getComponentDefinition(*it);
        for (uint32_t i = 0; i < component.getFieldCount(); ++i) {
            const FieldDefinition& field = component.getField(i);
            // Text fields record a slot number and occupy no bits in the row, so a bit range would
            // mean nothing for them.
            if (field.getDataType() == data::Type::String) continue;
            const bool constant = field.getMutability() == data::Mutability::Constant;
            // Constants and row fields are laid out separately, so each field must be resolved in
            // the storage that holds it.
            const DataStorage& storage = constant ? list.getConstantStorage() : list.getFieldStorage();
            (constant ? constants : fields)
                .push_back({*it, field.getID(), field.getDataType(), storage.resolveField(field.getID())});
        }
    }
    sortByOffset(fields);
    sortByOffset(constants);
    log.debug("Fields for {}:", definition.getName());
    logFields(log, manager, fields);
    log.debug("Constants for {}:", definition.getName());
    logFields(log, manager, constants);
}

}  // namespace ecs::debug
