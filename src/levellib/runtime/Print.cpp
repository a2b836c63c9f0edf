#include "levellib/runtime/Print.h"

#include <atomic>
#include <cstdio>

namespace ossar {

namespace {
// A plain function, not a static object, so printing still works while statics are destroyed.
void writeStdout(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

std::atomic<PrintSink*>& currentSink() {
    static std::atomic<PrintSink*> sink{nullptr};
    return sink;
}
}  // namespace

void setPrintSink(PrintSink* sink) { currentSink().store(sink); }

void PrintMessage(const String& text) {
    std::string line = toUtf8(text);
    line.push_back('\n');
    if (PrintSink* sink = currentSink().load()) {
        sink->write(line);
    } else {
        writeStdout(line);
    }
}

void PrintMessage(const char* text) {
    PrintMessage(widen(text ? std::string_view(text) : std::string_view()));
}

void PrintMessage(const std::string& text) { PrintMessage(widen(text)); }

}  // namespace ossar
