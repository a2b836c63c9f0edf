// Linked into the test programs that open OpenGL contexts: before their tests, the GL driver is
// loaded and kept loaded, so that the leak check sees what it holds in its globals.
#include <gtest/gtest.h>

#include "support/GlDrivers.h"

namespace {

class HoldGlDrivers : public ::testing::Environment {
public:
    void SetUp() override { testsupport::HoldGlDriversLoaded(); }
};

// GoogleTest owns the environments it is given.
[[maybe_unused]] ::testing::Environment* const kHold = ::testing::AddGlobalTestEnvironment(new HoldGlDrivers);

}  // namespace
