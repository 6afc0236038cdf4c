#pragma once

#include "PluginHost.h"

#include <memory>

// Where the plug-in under test and the host program are, and loading it.
class IntegrationSetup
{
public:
    // VOZAREV_BUNDLE, or the bundle this build made.
    static juce::String bundlePath();
    // VOZAREV_HOST_PROGRAM, or the vozarev-host this build made.
    static juce::String hostProgramPath();

    // A fresh instance of the plug-in; fails the test when it cannot load.
    static std::unique_ptr<PluginHost> loadPlugin();

    // A state record of these values: StoredState::record.
    static juce::MemoryBlock floatBytes (std::initializer_list<float> values);
};
