#include "Forms.h"
#include "Probe.h"

#include <gtest/gtest.h>

// The window tests make real windows. The toolkit lives in main so that it is gone before the
// program's statics are; the game's application object takes it over as the game's main block
// would have it made.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        contract::probe::Toolkit toolkit;
        Application->Initialize();
        result = RUN_ALL_TESTS();
        Application->DestroyForms();
    }
    return contract::probe::Finish(result);
}
