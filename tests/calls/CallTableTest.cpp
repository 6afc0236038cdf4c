// Call sequences a host makes, or wrongly makes, through the module's raw VST3
// interfaces, each with the answers and output it must give. Every row runs
// in a process of its own (one CTest test per row), because the client keeps
// process-wide state. The module comes from its exports alone, as a host
// loads it; under the sanitizer build a read or write outside memory fails
// the row even where the answer looks right.
#include "BuiltPaths.h"
#include "HostObject.h"
#include "QueriedInterface.h"
#include "RawPluginModule.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstattributes.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Steinberg;

namespace
{
    //==============================================================================
    // Reads through the host's bytes, as a host's stream does.
    class ByteStream final : public HostObject<IBStream>
    {
    public:
        // The stream's whole content. Reads take from position onward; writes always append at the
        // end and leave position where it was, so a stream filled by getState reads from its start
        // if it is read afterwards.
        std::vector<char> bytes;

        // Copies at most what is left after position, and nothing when numBytes is zero or
        // negative. For example, with 10 bytes held and position at 8, asking for 4 copies 2,
        // moves position to 10 and reports 2 read. The answer is kResultOk even when nothing is
        // left, so a reader finds the end by a count of 0, not by the result.
        tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
        {
            const auto count = numBytes > 0 ? std::min<size_t> (static_cast<size_t> (numBytes), bytes.size() - position) : 0;
            if (count > 0)
                std::memcpy (buffer, bytes.data() + position, count);

            position += count;

            if (numBytesRead != nullptr)
                *numBytesRead = static_cast<int32> (count);

            return kResultOk;
        }

        // Appends numBytes from buffer at the end, whatever position is, and reports them all
        // written. This is how getState's output is collected for savedState.
        tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
        {
            const auto* data = static_cast<const char*> (buffer);
            bytes.insert (bytes.end(), data, data + numBytes);

            if (numBytesWritten != nullptr)
                *numBytesWritten = numBytes;

            return kResultOk;
        }

        // The base is 0 for kIBSeekSet, position for kIBSeekCur, and the size for any other mode.
        // A target before the start or past the end is refused with position left unchanged. For
        // example, with 24 bytes held, seek (-4, kIBSeekEnd) lands on 20, while seek (1,
        // kIBSeekEnd) is refused.
        tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
        {
            const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? static_cast<int64> (position) : static_cast<int64> (bytes.size());

            if (base + pos < 0 || base + pos > static_cast<int64> (bytes.size()))
                return kInvalidArgument;

            position = static_cast<size_t> (base + pos);

            if (result != nullptr)
                *result = static_cast<int64> (position);

            return kResultOk;
        }

        tresult PLUGIN_API tell (int64* pos) override
        {
            *pos = static_cast<int64> (position);
            return kResultOk;
        }

    private:
        const char* ownIid() const override { return IBStream_iid; }
        // The next offset to read from. Seek checks its target and read moves by at most what is
        // left, so it stays between 0 and bytes.size().
        size_t position = 0;
    };

    // A queue that answers only for the points it holds, and remembers any
    // other point it was asked for.
    class ValueQueue final : public HostObject<Vst::IParamValueQueue>
    {
    public:
        // Each value becomes one point, and all of them lie at sample offset 0.
        ValueQueue (Vst::ParamID idIn, std::vector<double> valuesIn) : id (idIn), values (std::move (valuesIn)) {}

        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return static_cast<int32> (values.size()); }

        // Any index outside the held points, including -1 on an empty queue, is noted in
        // askedOutside and refused. Points that are held all report offset 0, so they differ only
        // by their index.
        tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override
        {
            if (index < 0 || static_cast<size_t> (index) >= values.size())
            {
                askedOutside = true;
                return kInvalidArgument;
            }

            sampleOffset = 0;
            value = values[static_cast<size_t> (index)];
            return kResultOk;
        }

        // Refused: the queue only carries values into process() and takes none back.
        tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override { return kResultFalse; }

        // Once set, it stays true for the queue's life. EmptyParameterQueueSkipped checks that it
        // was never set.
        bool askedOutside = false;

    private:
        const char* ownIid() const override { return Vst::IParamValueQueue_iid; }
        Vst::ParamID id;
        std::vector<double> values;
    };

    // Holds pointers to queues that the test owns on its stack. They must outlive every process()
    // call that is given these changes.
    class ParameterChanges final : public HostObject<Vst::IParameterChanges>
    {
    public:
        explicit ParameterChanges (std::vector<ValueQueue*> queuesIn) : queues (std::move (queuesIn)) {}

        std::vector<ValueQueue*> queues;

        int32 PLUGIN_API getParameterCount() override { return static_cast<int32> (queues.size()); }

        // An index out of range gives null rather than a failure code, because the interface
        // returns a pointer.
        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
        {
            return index >= 0 && static_cast<size_t> (index) < queues.size() ? queues[static_cast<size_t> (index)] : nullptr;
        }

        // No output changes are collected, so any attempt to add one gets null.
        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override { return nullptr; }

    private:
        const char* ownIid() const override { return Vst::IParameterChanges_iid; }
    };

    // Keeps only integer attributes; every float, string and binary call is refused with
    // kResultFalse. Keys are copied into std::string, so a lookup matches by the text of the id,
    // not by its pointer.
    class Attributes final : public HostObject<Vst::IAttributeList>
    {
    public:
        std::map<std::string, int64> integers;

        // Setting the same id again overwrites the value it held.
        tresult PLUGIN_API setInt (AttrID id, int64 value) override { integers[id] = value; return kResultOk; }

        // An unknown id answers kResultFalse and leaves value as the caller had it.
        tresult PLUGIN_API getInt (AttrID id, int64& value) override
        {
            const auto found = integers.find (id);

            if (found == integers.end())
                return kResultFalse;

            value = found->second;
            return kResultOk;
        }

        tresult PLUGIN_API setFloat (AttrID, double) override { return kResultFalse; }
        tresult PLUGIN_API getFloat (AttrID, double&) override { return kResultFalse; }
        tresult PLUGIN_API setString (AttrID, const Vst::TChar*) override { return kResultFalse; }
        tresult PLUGIN_API getString (AttrID, Vst::TChar*, uint32) override { return kResultFalse; }
        tresult PLUGIN_API setBinary (AttrID, const void*, uint32) override { return kResultFalse; }
        tresult PLUGIN_API getBinary (AttrID, const void*&, uint32&) override { return kResultFalse; }

    private:
        const char* ownIid() const override { return Vst::IAttributeList_iid; }
    };

    // The id is held as a std::string, so the pointer from getMessageID stays valid while the
    // message lives and its id is not changed.
    class Message final : public HostObject<Vst::IMessage>
    {
    public:
        std::string id;
        Attributes attributes;

        FIDString PLUGIN_API getMessageID() override { return id.c_str(); }
        // A null id is stored as the empty string.
        void PLUGIN_API setMessageID (FIDString newId) override { id = newId != nullptr ? newId : ""; }
        // Returns the message's own member, which lives exactly as long as the message.
        Vst::IAttributeList* PLUGIN_API getAttributes() override { return &attributes; }

    private:
        const char* ownIid() const override { return Vst::IMessage_iid; }
    };

    // The host: it makes the messages the halves send each other, and keeps
    // them, as a host relaying messages between the halves does.
    class HostApplication final : public HostObject<Vst::IHostApplication>
    {
    public:
        // Owns every message it makes. The pointers handed out, and those a RelayPoint keeps, stay
        // valid until this host is destroyed; the relay test reads relay.received[0] after the
        // controller that sent it has gone.
        std::vector<std::unique_ptr<Message>> messages;

        // Writes only a terminator, so the host's name is empty.
        tresult PLUGIN_API getName (Vst::String128 name) override
        {
            name[0] = 0;
            return kResultOk;
        }

        // Makes a message only when both the class and the interface asked for are IMessage.
        // Anything else sets object to null and answers kResultFalse. The new message stays owned
        // by messages, not by the caller.
        tresult PLUGIN_API createInstance (TUID cid, TUID interfaceIid, void** object) override
        {
            if (std::memcmp (cid, Vst::IMessage_iid, sizeof (TUID)) == 0 && std::memcmp (interfaceIid, Vst::IMessage_iid, sizeof (TUID)) == 0)
            {
                messages.push_back (std::make_unique<Message>());
                *object = static_cast<Vst::IMessage*> (messages.back().get());
                return kResultOk;
            }

            *object = nullptr;
            return kResultFalse;
        }

    private:
        const char* ownIid() const override { return Vst::IHostApplication_iid; }
    };

    // Stands between the halves as a host's relay does: keeps what it is sent.
    class RelayPoint final : public HostObject<Vst::IConnectionPoint>
    {
    public:
        // Pointers it does not own; the messages belong to the HostApplication that made them.
        std::vector<Vst::IMessage*> received;

        // Accepts any peer and keeps none, so whatever a half sends stops here. The test passes a
        // message on by hand, by calling notify on the other half.
        tresult PLUGIN_API connect (IConnectionPoint*) override { return kResultOk; }
        tresult PLUGIN_API disconnect (IConnectionPoint*) override { return kResultOk; }

        // Stores the message without passing it anywhere.
        tresult PLUGIN_API notify (Vst::IMessage* message) override
        {
            received.push_back (message);
            return kResultOk;
        }

    private:
        const char* ownIid() const override { return Vst::IConnectionPoint_iid; }
    };

    //==============================================================================
    using Channels = std::vector<std::vector<float>>;

    // An ordinary signal: a decaying tone and a little noise, well inside full scale.
    Channels ordinarySignal (int numSamples, int seed = 1)
    {
        // Two channels of numSamples each, filled below.
        Channels signal (2, std::vector<float> (static_cast<size_t> (numSamples)));
        // Different seeds start the noise from different states, so two calls with different seeds
        // give different hiss.
        std::uint32_t noise = static_cast<std::uint32_t> (seed) * 2654435761u;

        for (size_t i = 0; i < signal[0].size(); ++i)
        {
            // One linear congruential step; the unsigned arithmetic wraps modulo 2^32.
            noise = noise * 1664525u + 1013904223u;
            // A sine with a period of about 125.7 samples (2π/0.05), peaking at 0.5. Its envelope
            // restarts every 4000 samples and falls to about 0.135 (exp of -2) just before each
            // restart.
            const auto tone = 0.5f * std::sin (0.05f * static_cast<float> (i)) * std::exp (-0.0005f * static_cast<float> (i % 4000));
            // The top 24 bits scaled into [0, 1), shifted by -0.5 and scaled by 0.01, so the hiss
            // stays within ±0.005. The left channel therefore peaks below 0.51.
            const auto hiss = 0.01f * (static_cast<float> (noise >> 8) / 16777216.0f - 0.5f);
            signal[0][i] = tone + hiss;
            // The right channel gets 0.8 of the tone and the hiss inverted, so the two channels
            // differ.
            signal[1][i] = 0.8f * tone - hiss;
        }

        return signal;
    }

    bool allFinite (const Channels& channels)
    {
        for (const auto& channel : channels)
            for (const auto sample : channel)
                if (! std::isfinite (sample))
                    return false;

        return true;
    }

    // True when any sample lies above 1e-4 in magnitude, that is, above -80 dBFS.
    bool anyAudible (const Channels& channels)
    {
        for (const auto& channel : channels)
            for (const auto sample : channel)
                if (std::abs (sample) > 1.0e-4f)
                    return true;

        return false;
    }

    // Copies numSamples from start out of each channel. The caller keeps start + numSamples within
    // every channel.
    Channels slice (const Channels& channels, int start, int numSamples)
    {
        Channels result;

        for (const auto& channel : channels)
            result.emplace_back (channel.begin() + start, channel.begin() + start + numSamples);

        return result;
    }

    //==============================================================================
    // One instance of the plug-in, both halves, as a host holds it.
    class Instance
    {
    public:
        // Finds the audio-effect class in the module's factory, creates and initializes its
        // component with the given host context, then queries the processor and connection-point
        // interfaces from it.
        explicit Instance (const RawPluginModule& moduleIn, FUnknown* hostContext = nullptr) : module (moduleIn)
        {
            PClassInfo audioClass {};
            findAudioEffectClass (*module.getFactory(), audioClass);
            component = module.createInstanceAs<Vst::IComponent> (audioClass.cid, Vst::IComponent_iid);
            EXPECT_NE (component, nullptr);
            EXPECT_EQ (component->initialize (hostContext), kResultOk);
            processor = queried<Vst::IAudioProcessor> (component, Vst::IAudioProcessor_iid);
            componentPoint = queried<Vst::IConnectionPoint> (component, Vst::IConnectionPoint_iid);
        }

        // Tears down in order: the controller first, which disconnects it, then the queried
        // interfaces, then the component is deactivated, terminated and released. setActive
        // (false) is called even when the instance was never activated.
        ~Instance()
        {
            releaseController();

            if (processor != nullptr)
                processor->release();

            if (componentPoint != nullptr)
                componentPoint->release();

            if (component != nullptr)
            {
                component->setActive (false);
                component->terminate();
                component->release();
            }
        }

        // The instance holds interface references that its destructor releases; a copy would
        // release them a second time.
        Instance (const Instance&) = delete;
        Instance& operator= (const Instance&) = delete;

        // The controller, connected to the component directly or through the given relay.
        void makeController (FUnknown* hostContext = nullptr, Vst::IConnectionPoint* relay = nullptr)
        {
            // The controller class comes from the component itself. ASSERT returns from this
            // function early, which leaves controller as it was.
            TUID controllerClass {};
            ASSERT_EQ (component->getControllerClassId (controllerClass), kResultOk);
            controller = module.createInstanceAs<Vst::IEditController> (controllerClass, Vst::IEditController_iid);
            ASSERT_NE (controller, nullptr);
            ASSERT_EQ (controller->initialize (hostContext), kResultOk);
            controllerPoint = queried<Vst::IConnectionPoint> (controller, Vst::IConnectionPoint_iid);
            ASSERT_NE (controllerPoint, nullptr);

            // With a relay, both halves connect to the relay instead of to each other. The relay
            // only stores what it is sent, so nothing reaches the other half unless the test
            // delivers it.
            if (relay != nullptr)
            {
                controllerPoint->connect (relay);
                componentPoint->connect (relay);
            }
            else
            {
                // Without a relay, each half is connected to the other, in both directions.
                componentPoint->connect (controllerPoint);
                controllerPoint->connect (componentPoint);
            }
        }

        // Disconnects, terminates and releases the controller: it is gone.
        void releaseController()
        {
            // Does nothing when there is no controller, so the destructor may call it after a test
            // has already released the controller.
            if (controller == nullptr)
                return;

            // Disconnects both directions before the controller is terminated. Its fields are
            // cleared so that neither this function nor the destructor acts on them again.
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
            controllerPoint->release();
            controller->terminate();
            controller->release();
            controller = nullptr;
            controllerPoint = nullptr;
        }

        // Returns the id of the first parameter flagged kIsBypass. If there is none, the test
        // records a failure and gets 0 so it can go on. A controller must already be made.
        Vst::ParamID bypassParameterId()
        {
            for (int32 i = 0; i < controller->getParameterCount(); ++i)
            {
                Vst::ParameterInfo info {};

                if (controller->getParameterInfo (i, info) == kResultOk && (info.flags & Vst::ParameterInfo::kIsBypass) != 0)
                    return info.id;
            }

            ADD_FAILURE() << "no bypass parameter";
            return 0;
        }

        // Realtime mode with 32-bit float samples. The fields are the mode, the sample size, the
        // maximum block and the rate, in that order. The answer is returned so that tests can
        // check for refusals.
        tresult setup (double sampleRate, int32 maximumBlockSize)
        {
            Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maximumBlockSize, sampleRate };
            return processor->setupProcessing (setup);
        }

        // Turns on the first input and output audio buses, then activates the component, then
        // starts processing. The answer from setProcessing is not checked.
        void activate()
        {
            EXPECT_EQ (component->activateBus (Vst::kAudio, Vst::kInput, 0, true), kResultOk);
            EXPECT_EQ (component->activateBus (Vst::kAudio, Vst::kOutput, 0, true), kResultOk);
            EXPECT_EQ (component->setActive (true), kResultOk);
            processor->setProcessing (true);
        }

        // The 24-byte record: room size, width, damping, wet, dry, on/off.
        tresult restoreControls (std::vector<float> record)
        {
            // The floats are copied raw in the machine's byte order; six of them make the 24
            // bytes.
            ByteStream stream;
            stream.bytes.resize (record.size() * sizeof (float));
            std::memcpy (stream.bytes.data(), record.data(), stream.bytes.size());
            return component->setState (&stream);
        }

        std::vector<char> savedState()
        {
            ByteStream stream;
            EXPECT_EQ (component->getState (&stream), kResultOk);
            return stream.bytes;
        }

        // The stream starts at position 0 over a copy of the bytes.
        tresult restore (const std::vector<char>& bytes)
        {
            ByteStream stream;
            stream.bytes = bytes;
            return component->setState (&stream);
        }

        // One block through process(); the output replaces output.
        tresult process (const Channels& input, Channels& output, Vst::IParameterChanges* changes = nullptr)
        {
            // The input is copied because the bus wants non-const pointers; the caller's channels
            // stay untouched whatever the processor writes through them.
            auto in = input;
            const auto numSamples = static_cast<int32> (input[0].size());
            // Two zeroed channels as long as the input, so whatever output held before is
            // discarded.
            output.assign (2, std::vector<float> (static_cast<size_t> (numSamples), 0.0f));
            float* inputPointers[] { in[0].data(), in[1].data() };
            float* outputPointers[] { output[0].data(), output[1].data() };

            Vst::AudioBusBuffers inputBus {};
            inputBus.numChannels = 2;
            inputBus.channelBuffers32 = inputPointers;
            Vst::AudioBusBuffers outputBus {};
            outputBus.numChannels = 2;
            outputBus.channelBuffers32 = outputPointers;

            // Zero-initialised, so there are no events, no output parameter changes and no process
            // context; only the fields set below are given.
            Vst::ProcessData data {};
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = numSamples;
            data.numInputs = 1;
            data.numOutputs = 1;
            data.inputs = &inputBus;
            data.outputs = &outputBus;
            data.inputParameterChanges = changes;
            return processor->process (data);
        }

        // The signal through process() in blocks of the given size.
        Channels processInBlocks (const Channels& input, int blockSize)
        {
            // The last block is shorter when the length is not a multiple of blockSize. For
            // example, 4096 samples in blocks of 512 make 8 blocks, and 1001 in blocks of 100 make
            // ten of 100 and one of 1.
            Channels output (2);
            const auto total = static_cast<int> (input[0].size());

            for (int start = 0; start < total; start += blockSize)
            {
                Channels block;
                EXPECT_EQ (process (slice (input, start, std::min (blockSize, total - start)), block), kResultOk);

                // Each block's output is appended, so the result has the input's length.
                for (size_t c = 0; c < 2; ++c)
                    output[c].insert (output[c].end(), block[c].begin(), block[c].end());
            }

            return output;
        }

        const RawPluginModule& module;
        Vst::IComponent* component = nullptr;
        Vst::IAudioProcessor* processor = nullptr;
        Vst::IConnectionPoint* componentPoint = nullptr;
        Vst::IEditController* controller = nullptr;
        Vst::IConnectionPoint* controllerPoint = nullptr;
    };

    //==============================================================================
    class CallTable : public ::testing::Test
    {
    protected:
        // A module that failed to load stops the test here, printing the loader's error.
        void SetUp() override
        {
            ASSERT_TRUE (module.isLoaded()) << module.getError();
        }

        // Loaded from the module file inside the bundle under test, as a host finds it.
        RawPluginModule module { RawPluginModule::moduleFileInBundle (BuiltPaths::bundleUnderTest()) };
    };
}

//==============================================================================
// The controller goes first: after it is disconnected, terminated and released,
// the component still takes a bypass change and a restore with another bypass.
TEST_F (CallTable, ControllerGoneFirst_BypassChangeThroughProcess)
{
    Instance instance (module);
    instance.makeController();
    const auto bypass = instance.bypassParameterId();
    instance.releaseController();

    instance.setup (48000.0, 512);
    instance.activate();
    ValueQueue queue (bypass, { 1.0 });
    ParameterChanges changes ({ &queue });
    Channels output;
    // One point of 1.0 at offset 0 turns bypass on for the whole block.
    EXPECT_EQ (instance.process (ordinarySignal (512), output, &changes), kResultOk);
    // ordinarySignal is deterministic, so a fresh call gives exactly the input that was processed.
    EXPECT_EQ (output[0], ordinarySignal (512)[0]) << "bypassed, the input passes as it is";
}

TEST_F (CallTable, ControllerGoneFirst_RestoreWithOtherBypass)
{
    // The state is saved from a separate instance, which is destroyed with its controller before
    // the one under test is made.
    std::vector<char> bypassedState;
    {
        Instance other (module);
        other.makeController();
        const auto bypass = other.bypassParameterId();
        other.setup (48000.0, 512);
        other.activate();
        ValueQueue queue (bypass, { 1.0 });
        ParameterChanges changes ({ &queue });
        Channels output;
        // Only the bypass change matters here, so the output and the answer are not checked.
        other.process (ordinarySignal (64), output, &changes);
        bypassedState = other.savedState();
    }

    Instance instance (module);
    instance.makeController();
    instance.releaseController();
    // The component restores the bypass with no controller present, and saving again must give
    // back the same bytes.
    EXPECT_EQ (instance.restore (bypassedState), kResultOk);
    EXPECT_EQ (instance.savedState(), bypassedState);
}

// And the other way round: the component goes first, the controller still answers.
TEST_F (CallTable, ComponentGoneFirst_ControllerStillAnswers)
{
    // Held by unique_ptr so that the instance, and with it the component, can be destroyed while
    // the controller lives on.
    auto instance = std::make_unique<Instance> (module);
    instance->makeController();
    const auto bypass = instance->bypassParameterId();
    // Takes the controller and its point out of the instance, so its destructor neither terminates
    // nor releases them. The test now owns both references.
    auto* controller = std::exchange (instance->controller, nullptr);
    auto* controllerPoint = std::exchange (instance->controllerPoint, nullptr);
    // Disconnects by hand, because releaseController would also terminate and release the
    // controller.
    instance->componentPoint->disconnect (controllerPoint);
    controllerPoint->disconnect (instance->componentPoint);
    // The component is deactivated, terminated and released here, before the controller is used
    // again.
    instance.reset();

    EXPECT_EQ (controller->setParamNormalized (bypass, 1.0), kResultOk);
    EXPECT_EQ (controller->getParamNormalized (bypass), 1.0);
    // The controller's point and the controller are released only after it has answered with the
    // component gone.
    controllerPoint->release();
    EXPECT_EQ (controller->terminate(), kResultOk);
    controller->release();
}

// An empty queue has no last point: the client must not ask for point -1.
TEST_F (CallTable, EmptyParameterQueueSkipped)
{
    Instance instance (module);
    instance.makeController();
    const auto bypass = instance.bypassParameterId();
    instance.setup (48000.0, 512);
    instance.activate();

    // With no points, getPointCount answers 0, so any getPoint call would be outside the queue.
    ValueQueue empty (bypass, {});
    ParameterChanges changes ({ &empty });
    Channels output;
    EXPECT_EQ (instance.process (ordinarySignal (512), output, &changes), kResultOk);
    EXPECT_FALSE (empty.askedOutside);
}

// Refused setups answer kInvalidArgument and change nothing: the output
// matches an instance that never saw them. Ordinary rates stay taken.
TEST_F (CallTable, UnusableSetupsRefused)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<double>::infinity();
    // Each refused setup pairs a rate with a maximum block size. Ordinary rates below are taken
    // with 1 << 20 as their maximum block, while (1 << 20) + 1 is refused.
    struct Setup { double sampleRate; int32 maximumBlockSize; };
    // The last would retune the reverb to 48 kHz, were it taken.
    const Setup refused[] { { 48000.0, 1 << 30 }, { 48000.0, (1 << 20) + 1 }, { 48000.0, -1 },
                            { 48000.0, std::numeric_limits<int32>::min() },
                            { 0.0, 512 }, { -48000.0, 512 }, { nan, 512 }, { infinity, 512 }, { -infinity, 512 },
                            { 1.0e9, 512 }, { 1.0e-300, 512 }, { 195.0, 512 }, { 48000.0, 0 } };

    // The reference never sees a refused setup, so its output is what this instance should give.
    Instance reference (module);
    ASSERT_EQ (reference.setup (96000.0, 512), kResultOk);
    reference.activate();

    Instance instance (module);
    // Both instances start at 96 kHz. Had the last refused setup (48 kHz, block 0) been taken, the
    // instance would no longer match the reference.
    ASSERT_EQ (instance.setup (96000.0, 512), kResultOk);

    for (const auto& setup : refused)
        EXPECT_EQ (instance.setup (setup.sampleRate, setup.maximumBlockSize), kInvalidArgument)
            << "rate " << setup.sampleRate << ", maximum block " << setup.maximumBlockSize;

    instance.activate();
    const auto signal = ordinarySignal (4096);
    // Equal sample for sample over eight blocks of 512.
    EXPECT_EQ (instance.processInBlocks (signal, 512), reference.processInBlocks (signal, 512));

    // A fresh instance; each rate is taken with the largest block this test sees accepted.
    Instance ordinary (module);

    for (const auto sampleRate : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0 })
        EXPECT_EQ (ordinary.setup (sampleRate, 1 << 20), kResultOk) << sampleRate;
}

TEST_F (CallTable, NaNBypassReadsAsZero)
{
    Instance instance (module);
    instance.makeController();
    const auto bypass = instance.bypassParameterId();

    // Setting 1.0 first shows that NaN replaces the value rather than being ignored, which would
    // have left 1.0.
    instance.controller->setParamNormalized (bypass, 1.0);
    instance.controller->setParamNormalized (bypass, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (instance.controller->getParamNormalized (bypass), 0.0);
}

// Only the block that met the input may come out non-finite; every block
// after it is finite, and the reverb still sounds.
TEST_F (CallTable, NonFiniteBlockDoesNotSilenceTheReverb)
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    struct Case { const char* name; float value; int at; };
    constexpr int blockSize = 8192;
    // An "at" of -1 means every sample of both channels. 1.0e38 is finite on its own but close to
    // the float maximum, so the reverb's sums of it overflow.
    const Case cases[] { { "infinite", infinity, 0 }, { "infinite at the end", -infinity, blockSize - 1 },
                         { "NaN", std::numeric_limits<float>::quiet_NaN(), 100 },
                         { "loud enough to overflow", 1.0e38f, -1 } };

    for (const auto& badInput : cases)
    {
        Instance instance (module);
        // In the order given at restoreControls: room 1, width 1, damping 0, wet 1, dry 0, on.
        // With dry at 0, any sound left at the end is the reverb's alone.
        ASSERT_EQ (instance.restoreControls ({ 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f }), kResultOk);
        instance.setup (48000.0, blockSize);
        instance.activate();
        // 2048 samples first, so the reverb holds sound before the bad block arrives.
        instance.processInBlocks (ordinarySignal (2048), 512);

        // One block the size of the prepared maximum, so it arrives whole.
        auto bad = ordinarySignal (blockSize);

        for (auto& channel : bad)
            for (size_t i = 0; i < channel.size(); ++i)
                if (badInput.at < 0 || static_cast<int> (i) == badInput.at)
                    channel[i] = badInput.value;

        Channels output;
        EXPECT_EQ (instance.process (bad, output), kResultOk);

        // One second at 48 kHz from a different seed. Every block of it must be finite.
        const auto after = instance.processInBlocks (ordinarySignal (48000, 2), 512);
        EXPECT_TRUE (allFinite (after)) << badInput.name;
        // The last 512 samples, 47488 = 48000 - 512, must still rise above -80 dBFS.
        EXPECT_TRUE (anyAudible (slice (after, 47488, 512))) << badInput.name;
    }
}

// A block longer than the prepared maximum comes out as if it had come in
// blocks of that maximum.
TEST_F (CallTable, BlockLongerThanPreparedProcessedWhole)
{
    struct Case { int32 preparedMaximum; int longBlock; };

    // Long blocks of 16, 8, 256 and about 10 times the prepared maximum. The last one, 1001 after
    // 100, ends with a one-sample block in the reference.
    for (const auto& sizes : { Case { 256, 4096 }, Case { 0, 2048 }, Case { 256, 65536 }, Case { 100, 1001 } })
    {
        const auto signal = ordinarySignal (sizes.longBlock);
        Instance reference (module);
        Instance instance (module);

        // 0: no setupProcessing at all, where the client prepares for 1024.
        const auto blockSize = sizes.preparedMaximum > 0 ? static_cast<int> (sizes.preparedMaximum) : 1024;

        // Both instances get the same setup and activation, so only the way the blocks arrive
        // differs.
        for (auto* each : { &reference, &instance })
        {
            if (sizes.preparedMaximum > 0)
            {
                // Skipped for a maximum of 0, which leaves the client's own preparation in place.
                ASSERT_EQ (each->setup (48000.0, sizes.preparedMaximum), kResultOk);
            }

            each->activate();
        }

        Channels output;
        // The instance takes the whole signal in one process() call; the reference takes it in
        // blocks of the prepared size.
        EXPECT_EQ (instance.process (signal, output), kResultOk);
        EXPECT_EQ (output, reference.processInBlocks (signal, blockSize)) << sizes.longBlock << " after " << sizes.preparedMaximum;
    }
}

TEST_F (CallTable, MalformedBlocksRefused)
{
    Instance instance (module);
    instance.setup (48000.0, 512);
    instance.activate();

    // Real buffers, so in each case only the listed fields are malformed.
    std::vector<float> left (512), right (512);
    float* pointers[] { left.data(), right.data() };
    Vst::AudioBusBuffers bus {};
    bus.numChannels = 2;
    bus.channelBuffers32 = pointers;

    struct Case { const char* name; int32 numSamples, numInputs, numOutputs; bool nullInputs, nullOutputs; };
    // Each case breaks one field, or one pair, of an otherwise ordinary 512-sample block.
    const Case cases[] { { "negative size", -1, 1, 1, false, false },
                         { "null output buses", 512, 1, 1, false, true },
                         { "null input buses", 512, 1, 1, true, false },
                         { "null input buses, no outputs", 512, 1, 0, true, true },
                         { "negative bus count", 512, -1, 1, false, false } };

    for (const auto& malformed : cases)
    {
        // Fresh copies of the bus for every case.
        Vst::AudioBusBuffers inputBus = bus, outputBus = bus;
        Vst::ProcessData data {};
        // processMode stays at its zero value.
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = malformed.numSamples;
        data.numInputs = malformed.numInputs;
        data.numOutputs = malformed.numOutputs;
        data.inputs = malformed.nullInputs ? nullptr : &inputBus;
        data.outputs = malformed.nullOutputs ? nullptr : &outputBus;
        EXPECT_EQ (instance.processor->process (data), kInvalidArgument) << malformed.name;
    }

    Channels output;
    // After all the refusals, an ordinary block still processes.
    EXPECT_EQ (instance.process (ordinarySignal (512), output), kResultOk);
}

TEST_F (CallTable, ParameterQueriesOutsideRefused)
{
    Instance instance (module);
    instance.makeController();
    const auto bypass = instance.bypassParameterId();
    // The bypass is the only parameter, so index 1 is the first one past the end.
    ASSERT_EQ (instance.controller->getParameterCount(), 1);

    Vst::ParameterInfo info {};
    EXPECT_EQ (instance.controller->getParameterInfo (0, info), kResultOk);
    EXPECT_EQ (instance.controller->getParameterInfo (1, info), kInvalidArgument);
    EXPECT_EQ (instance.controller->getParameterInfo (-1, info), kInvalidArgument);
    // A null string buffer is refused rather than written to.
    EXPECT_EQ (instance.controller->getParamStringByValue (bypass, 0.5, nullptr), kInvalidArgument);

    Vst::ParamValue value = 0.0;
    EXPECT_EQ (instance.controller->getParamValueByString (bypass, nullptr, value), kInvalidArgument);

    Vst::String128 text {};
    // With a buffer, the bypass value gives some text.
    EXPECT_EQ (instance.controller->getParamStringByValue (bypass, 1.0, text), kResultOk);
    EXPECT_NE (text[0], 0);
}

// A host relays the controller's message: late, after the controller has
// gone, or with an integer that never was a controller, the component must
// not take it; relayed in time, it still connects the halves.
TEST_F (CallTable, RelayedControllerMessageOnlyFromALiveController)
{
    HostApplication host;
    RelayPoint relay, secondRelay;
    Instance instance (module, &host);
    // Connecting through the relay, one message passes on its way between the halves, and the
    // relay keeps it.
    instance.makeController (&host, &relay);
    ASSERT_EQ (relay.received.size(), 1u);

    // A copy of that message, with the same id and the same integer attributes, to deliver after
    // its sender has gone.
    Message late;
    late.setMessageID (relay.received[0]->getMessageID());
    // The cast holds because every message this host makes is a Message from
    // HostApplication::createInstance.
    late.attributes.integers = static_cast<Message*> (relay.received[0])->attributes.integers;
    instance.releaseController();

    // Delivered once the controller has gone, the late copy must not be taken.
    EXPECT_NE (instance.componentPoint->notify (&late), kResultOk);

    Message wild;
    wild.setMessageID (late.getMessageID());

    // The same keys, each set to 0x10, an integer that was never a controller.
    for (auto& [key, value] : late.attributes.integers)
        wild.attributes.integers[key] = 0x10;

    EXPECT_NE (instance.componentPoint->notify (&wild), kResultOk);

    // After refusing both messages, the component still processes normally.
    instance.setup (48000.0, 512);
    instance.activate();
    Channels output;
    EXPECT_EQ (instance.process (ordinarySignal (512), output), kResultOk);

    // A new controller through a second relay. Its message is delivered by hand, in time, and must
    // connect the halves.
    instance.makeController (&host, &secondRelay);
    ASSERT_EQ (secondRelay.received.size(), 1u);
    EXPECT_EQ (instance.componentPoint->notify (secondRelay.received[0]), kResultOk);
    // The controller reports its single parameter once it is connected.
    EXPECT_EQ (instance.controller->getParameterCount(), 1) << "the live controller got the processor";
}

// setupProcessing on another thread while blocks run: the scratch buffers
// are never resized under a block in progress.
TEST_F (CallTable, SetupWhileProcessing)
{
    Instance instance (module);
    // Prepared for blocks of 4096, the size of every block processed below.
    instance.setup (48000.0, 4096);
    instance.activate();
    std::atomic<bool> done { false };
    std::atomic<int> setupsDone { 0 };

    std::thread setups ([&]
    {
        for (int i = 0; ! done.load(); ++i)
        {
            // Alternates the maximum between 64 and 4096, so a 4096-sample block may start while a
            // setup prepared for only 64. The answers are not checked here.
            instance.setup (48000.0, i % 2 == 0 ? 64 : 4096);
            ++setupsDone;
        }
    });

    const auto signal = ordinarySignal (4096);
    // Blocks go on for at least 200 rounds, and until at least 200 setups have completed.
    Channels output;

    // However the threads are scheduled, blocks go on until setups have run among them.
    for (int block = 0; block < 200 || setupsDone.load() < 200; ++block)
        EXPECT_EQ (instance.process (signal, output), kResultOk);

    // The setup thread is stopped and joined before the instance it uses is destroyed.
    done = true;
    setups.join();
    // The last block's output must be entirely finite.
    EXPECT_TRUE (allFinite (output));
}
