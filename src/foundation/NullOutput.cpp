/*
 * Provides a stream that drops its output.
 */
#include "foundation/NullOutput.h"

NullOutputStream nullout;

std::streamsize NullOutputBuffer::xsputn(const char*, std::streamsize count) { return count; }

NullOutputBuffer::int_type NullOutputBuffer::overflow(int_type) { return 1; }

// Setting the buffer afterwards also clears the badbit left by the null one.
NullOutputStream::NullOutputStream() : std::ostream(nullptr) { rdbuf(&buffer); }
