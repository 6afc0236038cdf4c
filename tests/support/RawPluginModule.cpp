/*
 * Loads a VST3 module through the platform's dynamic loader, runs its entry export and takes its
 * factory, then undoes those steps in reverse. The anonymous namespace gives both platforms the
 * same open, find, close and last-error helpers, so the constructor and unload() are written once.
 * The constructor stops at the first step that fails and records why in error.
 */
#include "RawPluginModule.h"

#if defined(_WIN32)
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

namespace
{
    using FactoryFunction = Steinberg::IPluginFactory* (PLUGIN_API*) ();

#if defined(_WIN32)
    using EntryFunction = bool (*) ();
    using ExitFunction = bool (*) ();
    constexpr const char* entryName = "InitDll";
    constexpr const char* exitName = "ExitDll";

    void* openLibrary (const std::string& file)
    {
        // With -1 the input is read up to its terminator and the count returned includes it; a
        // count of 0 means the conversion failed, and the one-character buffer then leaves an
        // empty name.
        const auto length = MultiByteToWideChar (CP_UTF8, 0, file.c_str(), -1, nullptr, 0);
        std::wstring wide (static_cast<size_t> (length > 0 ? length : 1), L'\0');
        MultiByteToWideChar (CP_UTF8, 0, file.c_str(), -1, wide.data(), length);
        return reinterpret_cast<void*> (LoadLibraryW (wide.c_str()));
    }

    void* findSymbol (void* library, const char* name)
    {
        return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (library), name));
    }

    void closeLibrary (void* library) { FreeLibrary (static_cast<HMODULE> (library)); }

    std::string lastLoadError() { return "error " + std::to_string (GetLastError()); }
#else
    using EntryFunction = bool (*) (void*);
    using ExitFunction = bool (*) ();
    constexpr const char* entryName = "ModuleEntry";
    constexpr const char* exitName = "ModuleExit";

    // RTLD_NOW resolves every undefined symbol at load time, so missing dependencies fail here
    // rather than at a later call; RTLD_LOCAL keeps the module's symbols out of global lookup.
    void* openLibrary (const std::string& file) { return dlopen (file.c_str(), RTLD_NOW | RTLD_LOCAL); }
    void* findSymbol (void* library, const char* name) { return dlsym (library, name); }
    void closeLibrary (void* library) { dlclose (library); }

    std::string lastLoadError()
    {
        // dlerror reports the most recent loader error and clears it, giving null when none is
        // pending.
        const char* message = dlerror();
        return message != nullptr ? message : "unknown error";
    }
#endif

    template <typename Function>
    Function symbolAs (void* library, const char* name)
    {
        return reinterpret_cast<Function> (findSymbol (library, name));
    }
}

// Example: "/p/Echo.vst3" gives stem "/p/Echo", name "Echo" and
// "/p/Echo.vst3/Contents/x86_64-linux/Echo.so". Without ".vst3" the whole path is the stem;
// without a separator, npos + 1 wraps to 0 and the whole stem is the name.
std::string RawPluginModule::moduleFileInBundle (const std::string& bundlePath)
{
    const auto stem = bundlePath.substr (0, bundlePath.rfind (".vst3"));
    const auto name = stem.substr (stem.find_last_of ("/\\") + 1);
#if defined(_WIN32)
    return bundlePath + "/Contents/x86_64-win/" + name + ".vst3";
#else
    return bundlePath + "/Contents/x86_64-linux/" + name + ".so";
#endif
}

RawPluginModule::RawPluginModule (const std::string& moduleFile)
{
    library = openLibrary (moduleFile);

    if (library == nullptr)
    {
        error = "cannot load " + moduleFile + ": " + lastLoadError();
        return;
    }

    // The entry must succeed before the factory is asked for; when it fails, the library stays
    // open until unload() closes it.
    const auto entry = symbolAs<EntryFunction> (library, entryName);

    if (entry == nullptr)
    {
        error = std::string ("no ") + entryName + " in " + moduleFile;
        return;
    }

#if defined(_WIN32)
    entered = entry();
#else
    entered = entry (library);
#endif

    if (! entered)
    {
        error = std::string (entryName) + " failed";
        return;
    }

    const auto getFactory = symbolAs<FactoryFunction> (library, "GetPluginFactory");
    factory = getFactory != nullptr ? getFactory() : nullptr;

    if (factory == nullptr)
        error = "no plug-in factory in " + moduleFile;
}

RawPluginModule::~RawPluginModule()
{
    unload();
}

Steinberg::FUnknown* RawPluginModule::createInstance (const Steinberg::TUID classId, const Steinberg::TUID interfaceId) const
{
    if (factory == nullptr)
        return nullptr;

    void* created = nullptr;

    if (factory->createInstance (classId, interfaceId, &created) != Steinberg::kResultOk)
        return nullptr;

    return static_cast<Steinberg::FUnknown*> (created);
}

void RawPluginModule::unload()
{
    if (factory != nullptr)
        factory->release();

    factory = nullptr;

    // Exit is called only when entry succeeded, and only after the factory is released; its result
    // is ignored.
    if (entered)
        if (const auto exit = symbolAs<ExitFunction> (library, exitName))
            exit();

    entered = false;

    if (library != nullptr)
        closeLibrary (library);

    library = nullptr;
}
