#pragma once

#include "RawComponent.h"

#include <memory>

// A plug-in module opened as a host opens it (its entry point, then its
// factory), with none of JUCE's hosting in between: the components it makes
// see only the calls a test makes.
class RawModule
{
public:
    // Opens the module inside the bundle; on failure returns null and says why in `error`.
    static std::unique_ptr<RawModule> open (const juce::String& bundlePath, juce::String& error);

    ~RawModule();

    // A new instance of the module's audio component; fails the test when it cannot be made.
    std::unique_ptr<RawComponent> createComponent();

private:
    RawModule() = default;

    juce::DynamicLibrary library;
    Steinberg::IPluginFactory* factory = nullptr;
    bool entered = false;

    JUCE_DECLARE_NON_COPYABLE (RawModule)
};
