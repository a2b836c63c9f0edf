// Collects the lines of the runtime print routine while alive.
#pragma once

#include <mutex>
#include <string>

#include "levellib/runtime/Print.h"

namespace ossar::test {

// Registers its own address as the print sink, which is why it cannot be copied. The destructor
// sets the sink to null, not to an earlier one, so captures must not be nested.
class PrintCapture final : public PrintSink {
public:
    PrintCapture() { setPrintSink(this); }
    ~PrintCapture() override { setPrintSink(nullptr); }
    PrintCapture(const PrintCapture&) = delete;
    PrintCapture& operator=(const PrintCapture&) = delete;

    void write(std::string_view line) override {
        std::lock_guard lock(mutex_);
        text_ += line;
    }
    std::string text() const {
        std::lock_guard lock(mutex_);
        return text_;
    }

private:
    mutable std::mutex mutex_;
    std::string text_;
};

}  // namespace ossar::test
