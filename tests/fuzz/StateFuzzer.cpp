// libFuzzer target: every input is a saved state handed to the plug-in's
// component through IComponent::setState, as a host restoring a project hands
// it over. The plug-in's own code and JUCE's VST3 client (with our patches)
// are compiled into this program, under AddressSanitizer and
// UndefinedBehaviorSanitizer, so a read outside the input is a report.
//
// Beyond "no crash, no hang", a refused state must leave the instance exactly
// as it was: the saved bytes before and after must match.
#include "StoredState.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wzero-as-null-pointer-constant", "-Wshadow", "-Wsign-conversion", "-Wpedantic", "-Wextra", "-Woverloaded-virtual", "-Wshadow-field")
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();
extern "C" bool ModuleEntry (void*);
extern "C" bool ModuleExit();

namespace
{
    using Bytes = std::vector<std::uint8_t>;

    // One instance of the audio module, made through the factory as a host makes it.
    class ComponentUnderTest
    {
    public:
        ComponentUnderTest()
        {
            ModuleEntry (nullptr);
            factory = GetPluginFactory();
            Steinberg::PClassInfo info {};
            factory->getClassInfo (0, &info);
            void* created = nullptr;
            factory->createInstance (info.cid, Steinberg::Vst::IComponent::iid, &created);
            component = static_cast<Steinberg::Vst::IComponent*> (created);

            if (component == nullptr || component->initialize (nullptr) != Steinberg::kResultTrue)
                failWith ("cannot create the plug-in's component");
        }

        ~ComponentUnderTest()
        {
            component->terminate();
            component->release();
            factory->release();
            ModuleExit();
        }

        bool restore (const void* data, size_t size)
        {
            // The stream reads the input where it lies, so ASan sees any read past its end.
            Steinberg::MemoryStream stream (const_cast<void*> (data), static_cast<Steinberg::TSize> (size));
            return component->setState (&stream) == Steinberg::kResultTrue;
        }

        Bytes save()
        {
            Steinberg::MemoryStream stream;

            if (component->getState (&stream) != Steinberg::kResultTrue)
                failWith ("getState failed");

            const auto* data = reinterpret_cast<const std::uint8_t*> (stream.getData());
            return Bytes (data, data + stream.getSize());
        }

        [[noreturn]] static void failWith (const char* message)
        {
            std::fprintf (stderr, "state fuzzer: %s\n", message);
            std::abort();
        }

    private:
        Steinberg::IPluginFactory* factory = nullptr;
        Steinberg::Vst::IComponent* component = nullptr;
    };

    // Settings unlike the defaults, bypass engaged: what a refused state must keep.
    Bytes settledState()
    {
        juce::MemoryOutputStream record;

        for (const auto value : { 0.9f, 0.1f, 0.8f, 0.3f, 0.6f, 1.0f })
            record.writeFloat (value);

        const auto state = StoredState::withPrivateBlock (record.getMemoryBlock(), StoredState::bypassBlock (true));
        const auto* data = static_cast<const std::uint8_t*> (state.getData());
        return Bytes (data, data + state.getSize());
    }

    struct Fixture
    {
        Fixture()
        {
            if (! component.restore (settled.data(), settled.size()) || component.save() != settled)
                ComponentUnderTest::failWith ("the settled state does not come back as it went in");
        }

        ComponentUnderTest component;
        const Bytes settled = settledState();
    };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static Fixture fixture;

    if (! fixture.component.restore (data, size))
    {
        if (fixture.component.save() != fixture.settled)
            ComponentUnderTest::failWith ("a refused state changed the instance");

        return 0;
    }

    fixture.component.restore (fixture.settled.data(), fixture.settled.size());
    return 0;
}
