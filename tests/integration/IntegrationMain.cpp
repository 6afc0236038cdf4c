#include "HostRuntime.h"

#include <gtest/gtest.h>

// The tests run on the message thread, as a host's state and setup calls do.
int main (int argc, char** argv)
{
    const HostRuntime runtime;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
