// The runtime print routine: one UTF-8 line on standard output, flushed.
#pragma once

#include <string>
#include <string_view>

#include "levellib/runtime/Text.h"

namespace ossar {

// Where printed lines go; standard output unless a test installs its own sink.
class PrintSink {
public:
    virtual ~PrintSink() = default;
    // `line` is UTF-8 and already ends with a line feed.
    virtual void write(std::string_view line) = 0;
};

// Installs a sink (nullptr restores standard output). The sink must outlive its use.
void setPrintSink(PrintSink* sink);

void PrintMessage(const String& text);
void PrintMessage(const char* text);
void PrintMessage(const std::string& text);

}  // namespace ossar
