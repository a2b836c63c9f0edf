#pragma once

#include <SFML/System/MemoryInputStream.hpp>
#include <vector>

// An input stream over bytes that it owns; the resource sources hand these out.
class OwningMemoryStream : public sf::MemoryInputStream {
public:
    explicit OwningMemoryStream(std::vector<char> bytes);
    ~OwningMemoryStream() override;

    OwningMemoryStream(const OwningMemoryStream&) = delete;
    OwningMemoryStream& operator=(const OwningMemoryStream&) = delete;

private:
    std::vector<char> data;
};
