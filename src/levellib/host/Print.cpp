/*
 * Writes messages as UTF-8 lines to an installed sink, or to standard output when none is set. The
 * other PrintMessage forms widen their text and go through the String form, which adds the
 * newline.
 */
#include "levellib/host/Print.h"

#include <atomic>
#include <cstdio>

namespace ossar {

namespace {
class StdoutSink final : public PrintSink {
public:
    void write(std::string_view line) override {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }
};

StdoutSink& stdoutSink() {
    static StdoutSink sink;
    return sink;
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
    // Loaded once, so the null test and the write use the same sink even if setPrintSink runs in
    // between.
    PrintSink* sink = currentSink().load();
    (sink ? *sink : static_cast<PrintSink&>(stdoutSink())).write(line);
}

// A null pointer prints an empty line.
void PrintMessage(const char* text) { PrintMessage(widen(text ? std::string_view(text) : std::string_view())); }

void PrintMessage(const std::string& text) { PrintMessage(widen(text)); }

}  // namespace ossar
