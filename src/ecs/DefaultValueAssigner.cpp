/*
 * Picks the default for each field of a component and passes it to the entity list, as a constant
 * or as a row value depending on the field's mutability.
 */
#include "ecs/DefaultValueAssigner.h"

#include "ecs/EntityList.h"
#include "ecs/VariantUtils.h"

namespace ecs {

void DefaultValueAssigner::assignComponentDefaults(const ComponentDefinition& component,
                                                   uint32_t componentID) {
    for (uint32_t i = 0; i < component.getFieldCount(); ++i) assignFieldDefault(component, componentID, i);
}

void DefaultValueAssigner::assignFieldDefault(const ComponentDefinition& component, uint32_t componentID,
                                              uint32_t fieldIndex) {
    const FieldDefinition& field = component.getField(fieldIndex);
    data::Variant value = list.getDefinition().getDefaultValue({componentID, fieldIndex});
    // Index 0 is the monostate, meaning no value. The entity type's default wins, then the field's
    // own; with neither, nothing is written and the storage keeps what it has.
    if (value.index() == 0) value = field.getDefaultValue();
    if (value.index() == 0) return;
    if (field.getMutability() == data::Mutability::Constant) {
        varutils::applyDefaultConstantValue(list, field.getID(), value);
    } else {
        varutils::applyDefaultFieldValue(list, field.getID(), value);
    }
}

}  // namespace ecs
