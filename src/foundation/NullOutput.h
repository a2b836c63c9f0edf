#pragma once

#include <ostream>
#include <streambuf>

// A stream buffer that accepts and discards everything, never failing.
class NullOutputBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char* characters, std::streamsize count) override;
    int_type overflow(int_type character) override;
};

class NullOutputStream : public std::ostream {
public:
    NullOutputStream();

private:
    NullOutputBuffer buffer;
};

extern NullOutputStream nullout;
