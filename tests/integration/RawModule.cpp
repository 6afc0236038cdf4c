/*
 * Opens a VST3 module by hand, as a host's loader would: it finds the platform's module file
 * inside the bundle, calls the entry function and takes the plug-in factory. The destructor undoes
 * this in reverse order. It releases the factory, then calls the exit function only when entry
 * succeeded.
 */
#include "RawModule.h"

#include <gtest/gtest.h>

namespace
{
    // The module file a VST3 bundle holds for this platform.
    juce::File moduleFileIn (const juce::File& bundle)
    {
       #if JUCE_WINDOWS
        return bundle.getChildFile ("Contents/x86_64-win").getChildFile (bundle.getFileName());
       #else
        // For a bundle named X.vst3 this gives Contents/x86_64-linux/X.so; on Windows the module
        // keeps the bundle's own file name.
        return bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
       #endif
    }

    // The entry point a host calls before anything else, and the one it calls last.
   #if JUCE_WINDOWS
    constexpr const char* entryName = "InitDll";
    constexpr const char* exitName = "ExitDll";
    using EntryFunction = bool (*)();
    bool enter (void* function, void*) { return reinterpret_cast<EntryFunction> (function)(); }
   #else
    constexpr const char* entryName = "ModuleEntry";
    constexpr const char* exitName = "ModuleExit";
    using EntryFunction = bool (*) (void*);
    bool enter (void* function, void* handle) { return reinterpret_cast<EntryFunction> (function) (handle); }
   #endif

    using ExitFunction = bool (*)();
    using FactoryFunction = Steinberg::IPluginFactory* (PLUGIN_API*)();
}

std::unique_ptr<RawModule> RawModule::open (const juce::String& bundlePath, juce::String& error)
{
    // A relative bundle path is resolved against the current working directory.
    const auto moduleFile = moduleFileIn (juce::File::getCurrentWorkingDirectory().getChildFile (bundlePath));
    std::unique_ptr<RawModule> module (new RawModule());

    if (! module->library.open (moduleFile.getFullPathName()))
    {
        error = "cannot open " + moduleFile.getFullPathName();
        return nullptr;
    }

    auto* entry = module->library.getFunction (entryName);
    auto* getFactory = reinterpret_cast<FactoryFunction> (module->library.getFunction ("GetPluginFactory"));

    // The entry function is called only when both symbols exist. The assignment records its
    // success, so the destructor calls the exit function only after a successful entry, including
    // on the early return below.
    if (entry == nullptr || getFactory == nullptr || ! (module->entered = enter (entry, module->library.getNativeHandle())))
    {
        error = "no VST3 entry points in " + moduleFile.getFullPathName();
        return nullptr;
    }

    module->factory = getFactory();

    if (module->factory == nullptr)
    {
        error = "no factory in " + moduleFile.getFullPathName();
        return nullptr;
    }

    return module;
}

RawModule::~RawModule()
{
    // The factory is released before the module's exit function runs.
    if (factory != nullptr)
        factory->release();

    if (entered)
        if (auto* exit = reinterpret_cast<ExitFunction> (library.getFunction (exitName)))
            exit();
}

std::unique_ptr<RawComponent> RawModule::createComponent()
{
    auto component = std::make_unique<RawComponent> (*factory);
    EXPECT_TRUE (component->isValid()) << "cannot make the module's audio component";
    // A component that is not valid is recorded as a test failure and returned as null.
    return component->isValid() ? std::move (component) : nullptr;
}
