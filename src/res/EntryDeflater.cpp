/*
 * Turns a block of bytes, in place, into its length followed by a zlib stream. The first call sets
 * up the deflate state and later ones only reset it; the scratch output buffer is kept as well.
 * Calls share both, so one object must not serve two threads at once.
 */
#include "res/EntryDeflater.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "foundation/Zlib.h"

namespace res {

namespace {

constexpr std::size_t headerSize = 4;

}  // namespace

// The deflate state; it exists only once deflateInit succeeded.
struct EntryDeflater::State {
    State() = default;
    ~State() { deflateEnd(&stream); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    z_stream stream{};
};

EntryDeflater::EntryDeflater(int level) : level(level) {}

EntryDeflater::~EntryDeflater() = default;

bool EntryDeflater::deflate(std::vector<char>& bytes) {
    if (!state) {
        auto fresh = std::make_unique<State>();
        if (deflateInit(&fresh->stream, level) != Z_OK) return zu::compress(bytes, level);
        state = std::move(fresh);
    } else if (deflateReset(&state->stream) != Z_OK) {
        return false;
    }
    z_stream& stream = state->stream;
    // With this much output space a single Z_FINISH call can complete the stream, so any result
    // but Z_STREAM_END below is a failure.
    const uLong bound = deflateBound(&stream, bytes.size());
    // Entries too large for one call take the general path.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max() || bound > std::numeric_limits<uInt>::max())
        return zu::compress(bytes, level);
    output.resize(headerSize + bound);
    stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data() + headerSize);
    stream.avail_out = static_cast<uInt>(bound);
    if (::deflate(&stream, Z_FINISH) != Z_STREAM_END) return false;
    const auto stated = static_cast<std::uint32_t>(bytes.size());
    std::memcpy(output.data(), &stated, headerSize);
    // The reset zeroed total_out, so it counts this entry alone: 20 deflated bytes give 24 stored
    // ones. Until here the input is untouched.
    bytes.assign(output.begin(), output.begin() + static_cast<std::ptrdiff_t>(headerSize + stream.total_out));
    return true;
}

}  // namespace res
