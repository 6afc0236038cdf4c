/*
 * Finds the plug-in bundle and the host program, and loads a fresh plug-in instance. The host
 * program's path comes from an environment variable when that variable is set and non-empty, and
 * otherwise from the build's own path.
 */
#include "IntegrationSetup.h"

#include "BuiltPaths.h"
#include "StoredState.h"

#include <gtest/gtest.h>

namespace
{
    juce::String fromEnvironment (const char* name, const char* fallback)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
        return value.isNotEmpty() ? value : juce::String (fallback);
    }
}

juce::String IntegrationSetup::bundlePath()
{
    return BuiltPaths::bundleUnderTest();
}

juce::String IntegrationSetup::hostProgramPath()
{
    return fromEnvironment ("VOZAREV_HOST_PROGRAM", BuiltPaths::hostProgram);
}

std::unique_ptr<PluginHost> IntegrationSetup::loadPlugin()
{
    juce::String error;
    auto host = PluginHost::load (bundlePath(), error);
    // This check is non-fatal, so callers must still test for null themselves.
    EXPECT_NE (host, nullptr) << error;
    return host;
}

juce::MemoryBlock IntegrationSetup::floatBytes (std::initializer_list<float> values)
{
    return StoredState::record (values);
}
