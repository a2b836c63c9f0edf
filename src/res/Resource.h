#pragma once

#include <cstddef>
#include <string>

namespace res {

// Base of the loaded resources that resource managers keep in their caches.
class Resource {
public:
    explicit Resource(std::string name) : name(std::move(name)) {}
    virtual ~Resource() = default;

    // Bytes this resource occupies in memory.
    virtual std::size_t getMemoryUsage() const { return 0; }
    const std::string& getName() const { return name; }

private:
    std::string name;
};

}  // namespace res
