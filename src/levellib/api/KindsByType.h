// Remembers what a classification answered for each dynamic type of a polymorphic base, so that a
// chain of dynamic casts runs once per type rather than once per object. The answer must depend
// on the dynamic type alone, as a dynamic cast's does.
#pragma once

#include <typeinfo>
#include <unordered_map>

namespace ossar {

template <class Base, class Kind>
class KindsByType {
public:
    // classify(object) the first time the object's type is met, the remembered answer after.
    template <class Classify>
    Kind Of(const Base& object, Classify&& classify) {
        const std::type_info* const type = &typeid(object);
        if (const auto found = kinds_.find(type); found != kinds_.end()) return found->second;
        return kinds_.emplace(type, classify(object)).first->second;
    }

private:
    // A type met under two type records is only classified twice.
    std::unordered_map<const std::type_info*, Kind> kinds_;
};

}  // namespace ossar
