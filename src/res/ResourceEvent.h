#pragma once

#include <cstdint>
#include <string>

namespace res {

// One change of a source's content. Types are single bits so that a set of them can
// serve as a callback mask.
struct ResourceEvent {
    enum Type : std::int32_t {
        FileModified = 1,
        // Anything at or below the named folder; the whole source when the name is empty.
        FolderModified = 2,
        FileAdded = 4,
        FileRemoved = 8,
    };

    Type type = FileModified;
    std::string name;
};

// The mask that accepts every event type.
inline constexpr auto AllResourceEvents = static_cast<ResourceEvent::Type>(0x7fffffff);

}  // namespace res
