#pragma once

// Loads a VST3 module file as a host does, through its exports alone: the
// platform's entry (ModuleEntry on Linux, InitDll on Windows), then
// GetPluginFactory. Unloading releases the factory, calls the exit
// (ModuleExit / ExitDll) and closes the file. Nothing of JUCE is used, so a
// test that drives the module's raw interfaces sees only what a host sees.
#include <pluginterfaces/base/ipluginbase.h>

#include <string>

class RawPluginModule
{
public:
    // The module file inside a .vst3 bundle, for the platform this runs on.
    static std::string moduleFileInBundle (const std::string& bundlePath);

    explicit RawPluginModule (const std::string& moduleFile);
    ~RawPluginModule();

    RawPluginModule (const RawPluginModule&) = delete;
    RawPluginModule& operator= (const RawPluginModule&) = delete;

    // False when the file did not load, its entry failed or it gave no factory;
    // getError() then says which.
    bool isLoaded() const noexcept { return factory != nullptr; }
    const std::string& getError() const noexcept { return error; }

    Steinberg::IPluginFactory* getFactory() const noexcept { return factory; }

    // A new instance of the class classId, asked for as interfaceId
    // (e.g. Steinberg::Vst::IComponent_iid); null when the factory refuses.
    // The caller owns the reference it returns.
    Steinberg::FUnknown* createInstance (const Steinberg::TUID classId, const Steinberg::TUID interfaceId) const;

    template <typename Interface>
    Interface* createInstanceAs (const Steinberg::TUID classId, const Steinberg::TUID interfaceId) const
    {
        return static_cast<Interface*> (createInstance (classId, interfaceId));
    }

    // Releases the factory, calls the module's exit and closes the file, once.
    void unload();

private:
    void* library = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
    std::string error;
};
