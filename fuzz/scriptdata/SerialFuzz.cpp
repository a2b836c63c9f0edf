// Reads the input as operations on serialization buffers and runs each through the C interface
// and against a plain model (a byte vector and a position); any difference aborts. Lengths and
// positions are kept below 64 KiB.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/Error.h"
#include "scriptdata/SerializationBinding.h"
#include "scriptdata/Serializer.h"

namespace {

// Bounds one string length, and times eight one position or size in bits. Writes can still carry
// the buffer further, but 64 steps of under 64 KiB stay near 34 million bits, which fits the int
// casts in step().
constexpr std::uint32_t limit = 0x10000;

// The expected state of the buffer. The position is in bytes and may lie beyond the end of data,
// after a seek or a shrink.
struct Model {
    std::vector<std::uint8_t> data;
    std::uint32_t position = 0;

    // The comparison comes first because the unsigned subtraction would wrap when the position is
    // past the end.
    std::size_t available() const { return position < data.size() ? data.size() - position : 0; }
    void write(const void* bytes, std::uint32_t n) {
        // Growing fills any gap with zeros: with 2 bytes of data and position 5, writing 1 byte
        // gives size 6 and zeros at 2 to 4. An empty write past the end also grows the data up to
        // the position.
        if (data.size() < std::size_t{position} + n) data.resize(std::size_t{position} + n);
        if (n > 0) std::memcpy(data.data() + position, bytes, n);
        position += n;
    }
    template <typename T>
    T read() const {
        T value{};
        // All or nothing: with fewer than sizeof(T) bytes left the result is zero, not a partial
        // value. The position does not move.
        if (available() >= sizeof(T)) std::memcpy(&value, data.data() + position, sizeof(T));
        return value;
    }
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
    bool empty() const { return offset >= size; }
    template <typename T>
    T take() {
        T value{};
        const std::size_t count = offset < size ? std::min(sizeof(T), size - offset) : 0;
        if (count > 0) std::memcpy(&value, data + offset, count);
        // Advances by the full size even when fewer bytes were left, so offset can pass size;
        // empty() and the count above allow for that.
        offset += sizeof(T);
        return value;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset = 0;
};

void check(bool condition) {
    if (!condition) std::abort();
}

// Runs action, which must throw Error exactly when expected.
template <typename Action>
void expectError(bool expected, Action action) {
    bool thrown = false;
    try {
        action();
    } catch (const Error&) {
        thrown = true;
    }
    check(thrown == expected);
}

// Applies one operation to the real buffer and the model, then compares them completely. The
// comparison also follows refused calls, so a call that throws but still changes the buffer is
// caught.
void step(Input& in, int ctx, int id, Model& model) {
    const std::uint8_t op = in.take<std::uint8_t>() % 10;
    const std::uint32_t argument = in.take<std::uint32_t>();
    switch (op) {
        case 0: {
            // The shift leaves 52 bits, which a double holds exactly, so the value survives the
            // trip through the double parameter.
            const auto value = static_cast<std::int64_t>(in.take<std::uint64_t>() >> 12);
            qorC_serial_writeInteger(ctx, id, static_cast<double>(value));
            model.write(&value, 8);
            break;
        }
        case 1: {
            const double value = static_cast<double>(in.take<std::uint32_t>());
            qorC_serial_writeUnsignedInteger(ctx, id, value);
            const auto stored = static_cast<std::uint64_t>(value);
            model.write(&stored, 8);
            break;
        }
        case 2: {
            const bool value = (argument & 1) != 0;
            qorC_serial_writeBoolean(ctx, id, value);
            const std::uint8_t byte = value ? 1 : 0;
            model.write(&byte, 1);
            break;
        }
        case 3: {
            // The low 16 bits give the length and the top byte the fill: 0xAB000003 makes three
            // bytes of 0xAB.
            const std::vector<std::uint8_t> bytes(argument % limit,
                                                  static_cast<std::uint8_t>(argument >> 24));
            qorC_serial_writeString(ctx, id, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            model.write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            break;
        }
        case 4:
            // All three reads start at the same position, as the position check below confirms
            // that none of them moved it.
            check(qorC_serial_readInteger(ctx, id) == static_cast<double>(model.read<std::int64_t>()));
            check(qorC_serial_readUnsignedInteger(ctx, id) ==
                  static_cast<double>(model.read<std::uint64_t>()));
            check(qorC_serial_readBoolean(ctx, id) == (model.read<std::uint8_t>() != 0));
            break;
        case 5: {
            const std::uint32_t n = argument % limit;
            const std::uint8_t* read = qorC_serial_readString(ctx, id, n);
            // A string read is whole or all zeros: asking for 5 bytes with 3 left must give five
            // zeros.
            const bool whole = model.available() >= n;
            for (std::uint32_t i = 0; i < n; ++i)
                check(read[i] == (whole ? model.data[model.position + i] : 0));
            break;
        }
        case 6: {
            const std::uint32_t bits = argument % (limit * 8);
            // Only whole bytes are accepted: 16 bits moves the model to byte 2, while 12 must
            // throw and leave the position alone.
            expectError(bits % 8 != 0, [&] { qorC_serial_setBufferPosition(ctx, id, bits); });
            if (bits % 8 == 0) model.position = bits / 8;
            break;
        }
        case 7: {
            const std::uint32_t bits = argument % (limit * 8);
            expectError(bits % 8 != 0, [&] { qorC_serial_setBufferSize(ctx, id, bits); });
            // Shrinking leaves the position where it was, so the buffer may become invalid until a
            // seek or a write.
            if (bits % 8 == 0) model.data.resize(bits / 8);
            break;
        }
        case 8:
            // The serializer holds a single buffer, so the next three ids name none and the read
            // must throw.
            expectError(true, [&] { qorC_serial_readInteger(ctx, id + 1 + static_cast<int>(argument % 3)); });
            break;
        default:
            break;
    }
    check(qorC_serial_getBufferSize(ctx, id) == static_cast<int>(model.data.size() * 8));
    check(qorC_serial_getBufferPosition(ctx, id) == static_cast<int>(model.position * 8));
    check(qorC_serial_isBufferValid(ctx, id) == (model.position <= model.data.size()));
    check(qorC_serial_isBufferEndReached(ctx, id) == (model.position == model.data.size()));
    const auto& data = qorc::Serializer::getByID(ctx).getBuffer(id).getData();
    check(data == model.data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qorc::Serializer serializer;
    const int ctx = serializer.getID();
    const int id = qorC_serial_newBuffer(ctx);
    Model model;
    Input in(data, size);
    // The cap keeps the work and memory of one input bounded, however long it is.
    for (int steps = 0; steps < 64 && !in.empty(); ++steps) step(in, ctx, id, model);
    qorC_serial_deleteBuffer(ctx, id);
    check(!qorC_serial_bufferExists(ctx, id));
    return 0;
}
