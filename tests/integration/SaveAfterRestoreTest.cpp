#include "IntegrationSetup.h"
#include "RawComponent.h"
#include "RawPluginModule.h"
#include "StoredState.h"

#include <gtest/gtest.h>

#include <algorithm>

// Whatever a restore did, taken or refused, what the module saves next must
// restore in the same instance and in a new one, and save the same bytes
// again. JUCE keeps process-wide state (its pool of names) that a restore can
// spoil for every instance, so each case here is a test of its own, which
// ctest runs in a process of its own, and the module sees only raw VST3 calls
// (JUCE's hosting would save a state first and so fill the pool).
namespace
{
    using StoredState::privateDataName;
    using StoredState::TreeBytes;
    using StoredState::withPrivateBlock;

    const juce::MemoryBlock restoredRecord = IntegrationSetup::floatBytes ({ 0.125f, 0.875f, 0.25f, 0.0f, 1.0f, 0.0f });

    std::unique_ptr<RawPluginModule> openModule()
    {
        const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (IntegrationSetup::bundlePath());
        auto module = std::make_unique<RawPluginModule> (RawPluginModule::moduleFileInBundle (bundle.getFullPathName().toStdString()));
        EXPECT_TRUE (module->isLoaded()) << module->getError();
        return module->isLoaded() ? std::move (module) : nullptr;
    }

    std::unique_ptr<RawComponent> createComponent (RawPluginModule& module)
    {
        auto component = std::make_unique<RawComponent> (*module.getFactory());
        EXPECT_TRUE (component->isValid()) << "cannot make the module's audio component";
        return component->isValid() ? std::move (component) : nullptr;
    }

    // A new instance saves what a fresh one saves; `instance`'s next save
    // restores in it and in the new one, each saving the same bytes again.
    void expectSavesRestore (RawPluginModule& module, RawComponent& instance)
    {
        const auto another = createComponent (module);
        ASSERT_NE (another, nullptr);
        EXPECT_EQ (another->save(), withPrivateBlock (IntegrationSetup::floatBytes ({ 0.5f, 0.5f, 0.5f, 0.5f, 0.75f, 1.0f }),
                                                      StoredState::bypassBlock (false)))
            << "a new instance";

        const auto saved = instance.save();
        ASSERT_TRUE (saved.has_value());

        EXPECT_TRUE (instance.restore (*saved)) << "the same instance";
        EXPECT_EQ (instance.save(), saved) << "the same instance";
        EXPECT_TRUE (another->restore (*saved)) << "a new instance";
        EXPECT_EQ (another->save(), saved) << "a new instance";
    }

    struct NameCase
    {
        const char* name;
        juce::MemoryBlock block;
    };

    // Names with bytes that are not well-formed UTF-8, in the first block the
    // module reads in this process.
    const NameCase nameCases[] = {
        { "StrayContinuationByte", TreeBytes().name (privateDataName).count (1).name ("Bypass\x80").value (true).count (0).bytes() },
        { "OverlongNulInTheType", TreeBytes().name ("JUCEPrivateData\xc0\x80").count (1).name ("Bypass").value (true).count (0).bytes() },
        { "SequenceCutOffByTheEnd", TreeBytes().name (privateDataName).count (1).name ("Bypass\xe2\x82").value (true).count (0).bytes() },
        { "LeadByteOfAnOverlongForm", TreeBytes().name ("X").count (1).name ("Bypass\xc0zz").value (true).count (0).bytes() },
    };

    class SaveAfterRestoringAName : public testing::TestWithParam<NameCase> {};

    // A host's stream that hands over at most `pieceSize` bytes a read, and
    // offers its size (ISizeableStream) or not.
    class PieceStream : public Steinberg::MemoryStream, public Steinberg::ISizeableStream
    {
    public:
        PieceStream (const juce::MemoryBlock& bytes, int pieceSizeToUse, bool offersSizeToUse)
            : MemoryStream (const_cast<void*> (bytes.getData()), static_cast<Steinberg::TSize> (bytes.getSize())),
              pieceSize (pieceSizeToUse),
              offersSize (offersSizeToUse)
        {
        }

        Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
        {
            return MemoryStream::read (buffer, std::min (numBytes, pieceSize), numBytesRead);
        }

        Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& streamSize) override
        {
            streamSize = getSize();
            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override { return Steinberg::kResultFalse; }

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
        {
            if (offersSize && Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::ISizeableStream::iid))
            {
                addRef();
                *object = static_cast<Steinberg::ISizeableStream*> (this);
                return Steinberg::kResultOk;
            }

            return MemoryStream::queryInterface (iid, object);
        }

        Steinberg::uint32 PLUGIN_API addRef() override { return MemoryStream::addRef(); }
        Steinberg::uint32 PLUGIN_API release() override { return MemoryStream::release(); }

    private:
        Steinberg::int32 pieceSize;
        bool offersSize;
    };

    struct PieceCase
    {
        int pieceSize;
        bool offersSize;
    };

    class StateReadInPieces : public testing::TestWithParam<PieceCase> {};
}

TEST_P (SaveAfterRestoringAName, RestoresInTheSameInstanceAndInANewOne)
{
    const auto module = openModule();
    ASSERT_NE (module, nullptr);
    const auto instance = createComponent (*module);
    ASSERT_NE (instance, nullptr);

    instance->restore (withPrivateBlock (restoredRecord, GetParam().block));
    expectSavesRestore (*module, *instance);
}

INSTANTIATE_TEST_SUITE_P (MalformedUtf8, SaveAfterRestoringAName, testing::ValuesIn (nameCases),
                          [] (const testing::TestParamInfo<NameCase>& nameCase) { return std::string (nameCase.param.name); });

// A state as this module saves it, handed over in pieces, restores exactly
// what it restores in one piece.
TEST_P (StateReadInPieces, RestoresWhole)
{
    const auto module = openModule();
    ASSERT_NE (module, nullptr);
    const auto instance = createComponent (*module);
    ASSERT_NE (instance, nullptr);

    const auto stored = withPrivateBlock (restoredRecord, StoredState::bypassBlock (true));
    PieceStream stream (stored, GetParam().pieceSize, GetParam().offersSize);
    EXPECT_TRUE (instance->restore (stream));
    EXPECT_EQ (instance->save(), stored);
    expectSavesRestore (*module, *instance);
}

INSTANTIATE_TEST_SUITE_P (PieceSizes, StateReadInPieces,
                          testing::Values (PieceCase { 1, true }, PieceCase { 7, true }, PieceCase { 24, true }, PieceCase { 83, true },
                                           PieceCase { 1, false }, PieceCase { 83, false }),
                          [] (const testing::TestParamInfo<PieceCase>& pieceCase)
                          {
                              return (pieceCase.param.offersSize ? "Sized" : "Unsized") + std::to_string (pieceCase.param.pieceSize);
                          });
