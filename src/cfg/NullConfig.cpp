/*
 * Both methods ignore their arguments, so a written key still reads Blank.
 */
#include "cfg/NullConfig.h"

namespace cfg {

Value NullConfig::readValue(const std::string&) const { return Value{Value::Blank, {}}; }

void NullConfig::writeValue(const std::string&, Value) {}

}  // namespace cfg
