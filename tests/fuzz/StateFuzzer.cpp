// libFuzzer target: every input is a saved state handed to the plug-in's
// component through IComponent::setState, as a host restoring a project hands
// it over. The plug-in's own code and JUCE's VST3 client (with our patches)
// are compiled into this program, under AddressSanitizer and
// UndefinedBehaviorSanitizer, so a read outside the input is a report.
//
// Beyond "no crash, no hang": a refused state must leave the instance exactly
// as it was (the saved bytes before and after must match), and after a state
// that is taken, what the instance then saves must restore in another instance
// and save the same bytes there: a restore must not spoil later saves, through
// the process-wide state JUCE keeps or otherwise.
#include "RawComponent.h"
#include "StoredState.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

extern "C" Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();
extern "C" bool ModuleEntry (void*);
extern "C" bool ModuleExit();

namespace
{
    [[noreturn]] void failWith (const char* message)
    {
        std::fprintf (stderr, "state fuzzer: %s\n", message);
        std::abort();
    }

    // The module, entered as a host enters it, for the whole run.
    class ModuleUnderTest
    {
    public:
        ModuleUnderTest()
        {
            ModuleEntry (nullptr);
            factory = GetPluginFactory();
        }

        ~ModuleUnderTest()
        {
            factory->release();
            ModuleExit();
        }

        Steinberg::IPluginFactory& getFactory() { return *factory; }

    private:
        Steinberg::IPluginFactory* factory = nullptr;
    };

    juce::MemoryBlock saveOf (RawComponent& component)
    {
        auto saved = component.save();

        if (! saved.has_value())
            failWith ("getState failed");

        return std::move (*saved);
    }

    struct Fixture
    {
        Fixture()
        {
            if (! component.isValid() || ! another.isValid())
                failWith ("cannot create the plug-in's component");

            if (! component.restore (settled) || saveOf (component) != settled)
                failWith ("the settled state does not come back as it went in");
        }

        ModuleUnderTest module;
        RawComponent component { module.getFactory() };
        // Made once: making and ending an instance waits on JUCE's own message
        // thread (milliseconds each), which would stretch the run many times over.
        // Names JUCE pools reach every instance of the process alike.
        RawComponent another { module.getFactory() };
        // What a refused state must keep.
        const juce::MemoryBlock settled = StoredState::settled();
    };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static Fixture fixture;

    if (! fixture.component.restore (data, size))
    {
        if (saveOf (fixture.component) != fixture.settled)
            failWith ("a refused state changed the instance");

        return 0;
    }

    const auto saved = saveOf (fixture.component);

    if (! fixture.another.restore (saved) || saveOf (fixture.another) != saved)
        failWith ("what the instance saved after taking a state does not restore in another instance as it was");

    fixture.component.restore (fixture.settled);
    return 0;
}
