/*
 * Tests the plug-in's stored component state through a PluginHost. A fresh save must be a 24-byte
 * record followed by JUCE's private block. Saved bytes handed back must give the same bytes again.
 * Hand-made records must come back bit for bit, with the switch normalised. States of other
 * lengths must restore defined values. Every test loads its own instances, and the helpers pull
 * raw bytes, int64s or the record out of a saved block.
 */
#include "IntegrationSetup.h"
#include "StateRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    // Six 4-byte floats: five controls, then the on/off switch, matching the six-value floatBytes
    // calls below.
    constexpr size_t recordSize = 24;
    constexpr const char* privateDataMagic = "JUCEPrivateData";
    // This is the length of privateDataMagic without its terminating nul, because the saved magic
    // is compared as raw bytes.
    constexpr size_t magicSize = 15;

    // There is no bounds check, so callers first assert that the block holds start + length bytes.
    std::vector<juce::uint8> bytesOf (const juce::MemoryBlock& block, size_t start, size_t length)
    {
        const auto* data = static_cast<const juce::uint8*> (block.getData());
        return { data + start, data + start + length };
    }

    // Reads eight bytes in MemoryInputStream's little-endian order, so offset + 8 must lie inside
    // the block.
    juce::int64 int64At (const juce::MemoryBlock& block, size_t offset)
    {
        juce::MemoryInputStream stream (static_cast<const char*> (block.getData()) + offset, 8, false);
        return stream.readInt64();
    }

    // Returns null when loading fails, so callers can ASSERT_NE on the result. Otherwise the state
    // is restored into the newly loaded plug-in straight away.
    std::unique_ptr<PluginHost> loadWithState (const juce::MemoryBlock& state)
    {
        auto host = IntegrationSetup::loadPlugin();

        if (host != nullptr)
            host->setComponentState (state);

        return host;
    }

    // A missing or short save records a failure instead of aborting. It then returns an empty
    // block, so the caller's comparison fails too rather than reading past the end.
    juce::MemoryBlock savedRecord (PluginHost& host)
    {
        const auto state = host.getComponentState();
        EXPECT_TRUE (state.has_value());
        EXPECT_GE (state.value_or (juce::MemoryBlock()).getSize(), recordSize);
        return state.has_value() && state->getSize() >= recordSize ? juce::MemoryBlock (state->getData(), recordSize)
                                                                    : juce::MemoryBlock();
    }

    float bitsToFloat (juce::uint32 bits)
    {
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }
}

// The stored state is the 24-byte record, then JUCE's private block: an int64
// zero, a value tree holding the bypass state, its int64 size, the magic.
TEST (State, FreshInstanceStoresRecordFollowedByJucesBlock)
{
    const auto host = IntegrationSetup::loadPlugin();
    ASSERT_NE (host, nullptr);
    const auto state = host->getComponentState();
    ASSERT_TRUE (state.has_value());
    // Past the record, the block needs the leading int64, the trailing size int64 and the magic.
    // "Greater than" leaves at least one byte for the tree.
    ASSERT_GT (state->getSize(), recordSize + 8 + 8 + magicSize);

    // Compared as raw bytes, so a change in any default value or in byte order shows up.
    const std::vector<juce::uint8> defaultRecord {
        0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x3F,
        0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x40, 0x3F, 0x00, 0x00, 0x80, 0x3F,
    };
    EXPECT_EQ (bytesOf (*state, 0, recordSize), defaultRecord);
    EXPECT_EQ (int64At (*state, recordSize), 0);

    // The tree is whatever lies between the leading int64 and the trailing size and magic. For
    // example, a 100-byte state gives 100 - 24 - 8 - 8 - 15 = 45.
    const auto treeSize = static_cast<size_t> (state->getSize() - recordSize - 8 - 8 - magicSize);
    // The trailing size must match the span worked out from the front, which checks the layout
    // from both ends.
    EXPECT_EQ (int64At (*state, recordSize + 8 + treeSize), static_cast<juce::int64> (treeSize));

    const auto magic = bytesOf (*state, state->getSize() - magicSize, magicSize);
    EXPECT_EQ (std::string (magic.begin(), magic.end()), privateDataMagic);

    const auto tree = juce::ValueTree::readFromData (static_cast<const char*> (state->getData()) + recordSize + 8, treeSize);
    EXPECT_EQ (tree.getType().toString(), privateDataMagic);
    ASSERT_TRUE (tree.hasProperty ("Bypass"));
    EXPECT_FALSE (static_cast<bool> (tree.getProperty ("Bypass")));
}

TEST (State, SwitchedOffRecordEndsInZeroes)
{
    const auto fresh = IntegrationSetup::loadPlugin();
    ASSERT_NE (fresh, nullptr);
    auto state = fresh->getComponentState();
    ASSERT_TRUE (state.has_value());

    // Starts from a full fresh save, so the restored state still carries JUCE's block, and clears
    // only the record's enabled flag.
    auto record = StateRecord::readFrom (*state);
    record.enabled = false;
    record.writeInto (*state);

    const auto host = loadWithState (*state);
    ASSERT_NE (host, nullptr);
    const auto saved = host->getComponentState();
    ASSERT_TRUE (saved.has_value());
    // Bytes 20 to 23 hold the switch, the record's sixth float.
    EXPECT_EQ (bytesOf (*saved, 20, 4), (std::vector<juce::uint8> { 0, 0, 0, 0 }));
    // An unchanged size shows that JUCE's block was saved again alongside the record.
    EXPECT_EQ (saved->getSize(), state->getSize());
}

// Save, change everything, hand the saved bytes back: saving again gives the
// same bytes, JUCE's block included.
TEST (State, HandingStoredStateBackRestoresIt)
{
    const auto host = IntegrationSetup::loadPlugin();
    ASSERT_NE (host, nullptr);
    host->prepare (48000.0, 64);

    // The bypass switch reaches the plug-in with the next block.
    const auto setSettings = [&host] (const juce::MemoryBlock& record, float bypass)
    {
        host->setComponentState (record);
        host->getInstance().getBypassParameter()->setValueNotifyingHost (bypass);
        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        host->process (block);
    };

    setSettings (IntegrationSetup::floatBytes ({ 0.125f, 0.875f, 0.25f, 0.0f, 1.0f, 1.0f }), 1.0f);
    const auto first = host->getComponentState();
    ASSERT_TRUE (first.has_value());

    // The second settings change every control, the switch and bypass, so a restore that did
    // nothing could not pass the checks that follow.
    setSettings (IntegrationSetup::floatBytes ({ 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f }), 0.0f);
    ASSERT_NE (host->getComponentState(), first);

    // Restoring first must undo every change the second setSettings made, within the same
    // instance.
    host->setComponentState (*first);
    EXPECT_EQ (host->getComponentState(), first);

    // A newly loaded instance must reach the same bytes and also take the bypass value from JUCE's
    // block.
    const auto another = loadWithState (*first);
    ASSERT_NE (another, nullptr);
    EXPECT_EQ (another->getComponentState(), first);
    EXPECT_EQ (another->getInstance().getBypassParameter()->getValue(), 1.0f);
}

// A bare record (as a host holding only the plug-in's bytes would pass) comes
// back bit for bit; only the switch is normalised to 1.0 or 0.0.
TEST (State, HandMadeRecordsComeBackBitExact)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto on = 1.0f;

    struct Case
    {
        const char* name;
        std::vector<float> controls;
        float storedSwitch;
        float savedSwitch;
    };

    // savedSwitch is what the plug-in must write back. Every non-zero switch, NaN included,
    // returns as on, and both 0.0 and -0.0 return as 0.0.
    const Case cases[] = {
        { "ordinary values", { 0.1f, 0.2f, 0.3f, 0.4f, 0.6f }, 1.0f, on },
        { "range ends", { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f }, 1.0f, on },
        { "out of range", { -1.0f, 2.5f, 1.0e6f, -0.25f, 3.0f }, 1.0f, on },
        { "negative zero and NaN", { -0.0f, nan, -0.0f, nan, 0.5f }, 1.0f, on },
        { "switched off", { 0.9f, 0.1f, 0.8f, 0.2f, 0.7f }, 0.0f, 0.0f },
        { "negative zero switch is off", { 0.5f, 0.5f, 0.5f, 0.5f, 0.75f }, -0.0f, 0.0f },
        { "NaN switch is on", { 0.5f, 0.5f, 0.5f, 0.5f, 0.75f }, nan, on },
        { "quarter switch is on", { 0.5f, 0.5f, 0.5f, 0.5f, 0.75f }, 0.25f, on },
        { "negative switch is on", { 0.5f, 0.5f, 0.5f, 0.5f, 0.75f }, -1.0f, on },
        // Signalling NaN, denormals and infinity must be neither quietened nor flushed.
        { "unusual bit patterns", { bitsToFloat (0x7F800001), bitsToFloat (0x00000001), bitsToFloat (0x807FFFFF),
                                    bitsToFloat (0xFF800000), bitsToFloat (0x7F7FFFFF) }, 1.0f, on },
    };

    for (const auto& c : cases)
    {
        const auto& v = c.controls;
        // Each case gets its own instance, so nothing carries over between cases.
        const auto host = loadWithState (IntegrationSetup::floatBytes ({ v[0], v[1], v[2], v[3], v[4], c.storedSwitch }));
        ASSERT_NE (host, nullptr);
        // The comparison is byte-wise, so NaN payloads and the sign of zero count, which float
        // equality would miss.
        EXPECT_EQ (savedRecord (*host), IntegrationSetup::floatBytes ({ v[0], v[1], v[2], v[3], v[4], c.savedSwitch })) << c.name;
    }
}

// Stored data of other lengths: what reaches the plug-in is whatever is left
// once JUCE's client has taken its own block off. (Damaged blocks: DamagedStateTest.)
TEST (State, ShortLongAndDamagedStatesRestoreDefinedValues)
{
    const auto record = IntegrationSetup::floatBytes ({ 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 1.0f });
    const auto withTail = [&record] (const juce::MemoryBlock& tail)
    {
        auto data = record;
        data.append (tail.getData(), tail.getSize());
        return data;
    };

    struct Case
    {
        const char* name;
        juce::MemoryBlock stored;
        juce::MemoryBlock expectedRecord;
    };

    // An empty state leaves a fresh record. Ten bytes keep two whole floats and zero the rest,
    // including the part float in bytes 8 and 9. Twenty bytes keep the five controls, and the
    // switch reads 0. With 32 bytes the 8-byte tail is dropped and the 24-byte record kept.
    const Case cases[] = {
        { "empty state restores nothing", {}, IntegrationSetup::floatBytes ({ 0.5f, 0.5f, 0.5f, 0.5f, 0.75f, 1.0f }) },
        { "10 bytes", juce::MemoryBlock (record.getData(), 10), IntegrationSetup::floatBytes ({ 0.1f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f }) },
        { "20 bytes", juce::MemoryBlock (record.getData(), 20), IntegrationSetup::floatBytes ({ 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.0f }) },
        { "32 bytes", withTail (IntegrationSetup::floatBytes ({ 9.0f, 9.0f })), record },
    };

    for (const auto& c : cases)
    {
        const auto host = loadWithState (c.stored);
        ASSERT_NE (host, nullptr);
        EXPECT_EQ (savedRecord (*host), c.expectedRecord) << c.name;
    }
}
