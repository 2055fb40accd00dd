#include "Probe.h"

#include <gtest/gtest.h>

// The contract's windows are made through the backend: its toolkit lives in main, so that it is
// gone before the program's statics are.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        contract::probe::Toolkit toolkit;
        result = RUN_ALL_TESTS();
    }
    return contract::probe::Finish(result);
}
