#include "levellib/xml/XMLError.h"

namespace ossar {

namespace {
String number(int32_t value) { return value < 0 ? String(u"??") : fromInt(value); }
}  // namespace

String XMLError::ToString() const {
    if (!error) return String();
    return u"XMLError: " + (message.empty() ? String(u"unknown error") : message) + u" [line:" +
           number(line) + u"  column:" + number(column) + u"  offset:" + number(offset) + u"]";
}

void XMLError::Reset() {
    error = false;
    message.clear();
    line = column = offset = -1;
}

}  // namespace ossar
