// Test entry point: engine log lines go to captures, not to the terminal,
// unless a test asks to see them.
#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Log::SetStderrLevel(engine::Log::Level::Error);
    return RUN_ALL_TESTS();
}
