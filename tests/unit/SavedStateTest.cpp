/*
 * Checks the saved-state record. getStateInformation appends six little-endian 32-bit words: the
 * five controls as raw float bits, in the order roomSize, width, damping, wetLevel, dryLevel, then
 * the switch stored as one when on and zero when off. setStateInformation reads only as many whole
 * words as the size allows. Missing controls become 0 and the switch turns off, and the result is
 * handed to the reverb at once. The tests build and compare bytes through littleEndian, save and
 * restore.
 */
#include "ProcessorCalls.h"
#include "ReferenceReverb.h"
#include "SideBySide.h"
#include "TestSignals.h"
#include "VozarevReverbAudioProcessorProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

namespace
{
using Probe = VozarevReverbAudioProcessorProbe;
using TestSignals::bitsOf;
using TestSignals::floatFromBits;
using Bytes = std::vector<std::uint8_t>;

// The five controls in record order (roomSize, width, damping, wetLevel, dryLevel) and the switch.
struct Settings
{
    // Raw bit patterns, so NaN payloads and signed zeros are compared exactly rather than by float
    // equality.
    std::array<std::uint32_t, 5> controls;
    bool enabled;
};

// Writes each word lowest byte first: one, 0x3f800000, becomes 0x00, 0x00, 0x80, 0x3f.
Bytes littleEndian (std::initializer_list<std::uint32_t> words)
{
    Bytes bytes;
    for (const auto word : words)
        for (auto shift = 0; shift < 32; shift += 8)
            bytes.push_back (static_cast<std::uint8_t> (word >> shift));
    return bytes;
}

// Copies out exactly the bytes the save produced, as a vector that can be compared directly.
Bytes save (VozarevReverbAudioProcessor& processor)
{
    const auto block = ProcessorCalls::saveState (processor);
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

void restore (VozarevReverbAudioProcessor& processor, const Bytes& bytes)
{
    processor.setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
}

// Writes the controls in record order, not in the processor's declaration order. freezeMode is
// left alone because the record does not carry it.
void apply (VozarevReverbAudioProcessor& processor, const Settings& settings)
{
    processor.roomSize.exchange (floatFromBits (settings.controls[0]));
    processor.width.exchange (floatFromBits (settings.controls[1]));
    processor.damping.exchange (floatFromBits (settings.controls[2]));
    processor.wetLevel.exchange (floatFromBits (settings.controls[3]));
    processor.dryLevel.exchange (floatFromBits (settings.controls[4]));
    processor.enabled.exchange (settings.enabled);
}

Settings settingsOf (const VozarevReverbAudioProcessor& processor)
{
    return { { bitsOf (processor.roomSize.load()), bitsOf (processor.width.load()),
               bitsOf (processor.damping.load()), bitsOf (processor.wetLevel.load()),
               bitsOf (processor.dryLevel.load()) },
             processor.enabled.load() };
}

// After any restore: freezeMode untouched, and the reverb holds the restored
// controls limited to their knobs' travel, handed over by the restore itself.
void expectHandedToReverb (const VozarevReverbAudioProcessor& processor)
{
    EXPECT_EQ (processor.freezeMode.load(), 0.25f);

    const auto expected = ProcessorCalls::handedOverBits (processor);
    EXPECT_EQ (TestSignals::parameterBits (Probe::heldByReverb (processor)), expected);
    EXPECT_EQ (TestSignals::parameterBits (Probe::lastHandedOver (processor)), expected);
}

// Bitwise equality: NaNs with the same bits compare equal, and two zeros with different signs do
// not.
bool operator== (const Settings& a, const Settings& b) { return a.controls == b.controls && a.enabled == b.enabled; }

std::ostream& operator<< (std::ostream& out, const Settings& s)
{
    out << std::hex;
    for (const auto bits : s.controls)
        out << "0x" << bits << ' ';
    return out << std::dec << (s.enabled ? "on" : "off");
}

// The bit patterns the defaults use; one also stands for the switch when it is on.
constexpr std::uint32_t half = 0x3f000000, threeQuarters = 0x3f400000, one = 0x3f800000;

TEST (SavedState, WritesTheExactRecord)
{
    struct Case
    {
        const char* name;
        Settings settings;
        Bytes expected;
    };

    // The third case shows that saving neither limits nor normalises anything: NaN and
    // out-of-range patterns are written with their bits unchanged.
    const Case cases[] = {
        { "defaults", { { half, half, half, half, threeQuarters }, true },
          { 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x00, 0x3f,
            0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x40, 0x3f, 0x00, 0x00, 0x80, 0x3f } },
        { "switched off", { { half, half, half, half, threeQuarters }, false },
          { 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x00, 0x3f,
            0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x40, 0x3f, 0x00, 0x00, 0x00, 0x00 } },
        { "width second, raw bits kept", { { one, 0x3e800000, 0x80000000, 0x7fc12345, 0xbf800000 }, true },
          littleEndian ({ one, 0x3e800000, 0x80000000, 0x7fc12345, 0xbf800000, one }) },
    };

    for (const auto& c : cases)
    {
        VozarevReverbAudioProcessor processor;
        apply (processor, c.settings);

        EXPECT_EQ (save (processor), c.expected) << c.name;
    }
}

TEST (SavedState, AppendsToWhatTheBlockAlreadyHolds)
{
    // Prior sizes below, equal to and well above one record show that the record is appended after
    // whatever the block holds and never written over it.
    for (const auto existingSize : { 1, 5, 24, 1000 })
    {
        VozarevReverbAudioProcessor processor;
        processor.enabled.exchange (false);
        const auto record = save (processor);

        juce::MemoryBlock block;
        for (auto i = 0; i < existingSize; ++i)
            block.append ("\xa5", 1);
        // Copied before the save so the prior bytes can be compared afterwards.
        const auto existing = block;

        processor.getStateInformation (block);

        // A record is always 24 bytes, six 32-bit words.
        ASSERT_EQ (block.getSize(), existing.getSize() + 24) << existingSize;
        EXPECT_EQ (std::memcmp (block.getData(), existing.getData(), existing.getSize()), 0) << existingSize;
        EXPECT_EQ (std::memcmp (block.begin() + existingSize, record.data(), 24), 0) << existingSize;
    }
}

TEST (SavedState, RoundTripsEveryBitPattern)
{
    const Settings cases[] = {
        { { half, half, half, half, threeQuarters }, true },
        { { 0, 0x80000000, one, 0xbf800000, 0x40f00000 }, false },                 // 0, -0, 1, -1, 7.5
        { { 0x7fc12345, 0xffc00001, 0x7f800001, 0x7fbfffff, 0xff812345 }, true },  // quiet and signalling NaNs
        { { 0x7f800000, 0xff800000, 0x00000001, 0x807fffff, 0x7f7fffff }, false }, // infinities, denormals, max
    };

    for (const auto& settings : cases)
    {
        VozarevReverbAudioProcessor original;
        apply (original, settings);
        const auto bytes = save (original);

        VozarevReverbAudioProcessor restored;
        restore (restored, bytes);

        // The restore keeps raw bits rather than limited ones, so saving again gives identical
        // bytes; only the reverb's copy is limited, which expectHandedToReverb checks.
        EXPECT_EQ (settingsOf (restored), settings);
        EXPECT_EQ (save (restored), bytes);
        expectHandedToReverb (restored);
    }
}

TEST (SavedState, ShortAndLongBlocks)
{
    constexpr std::uint32_t a = 0x3e800000, b = 0x3f100000, c = 0x3f200000, d = 0x3f300000, e = 0x3f600000;
    // Eight words, two more than a record holds, so the larger sizes show that trailing bytes are
    // ignored.
    const auto record = littleEndian ({ a, b, c, d, e, one, 0xdeadbeef, 0x12345678 });

    struct Case
    {
        size_t size;
        Settings expected;
    };

    // Only whole words are read: 3 bytes give nothing, 10 bytes give two controls, and 23 bytes
    // give all five controls but leave the switch off. The switch turns on only at 24 bytes or
    // more.
    const Case cases[] = {
        { 0, { { 0, 0, 0, 0, 0 }, false } },
        { 3, { { 0, 0, 0, 0, 0 }, false } },
        { 4, { { a, 0, 0, 0, 0 }, false } },
        { 10, { { a, b, 0, 0, 0 }, false } },
        { 20, { { a, b, c, d, e }, false } },
        { 23, { { a, b, c, d, e }, false } },
        { 24, { { a, b, c, d, e }, true } },
        { 32, { { a, b, c, d, e }, true } },
    };

    for (const auto& testCase : cases)
    {
        VozarevReverbAudioProcessor processor;
        processor.setStateInformation (record.data(), static_cast<int> (testCase.size));

        EXPECT_EQ (settingsOf (processor), testCase.expected) << testCase.size << " bytes";
        expectHandedToReverb (processor);
    }
}

TEST (SavedState, SixthValueSwitchesOffOnlyWhenEqualToZero)
{
    const std::pair<std::uint32_t, bool> cases[] = {
        { 0x00000000, false }, // 0.0
        { 0x80000000, false }, // -0.0
        { one, true },
        { 0x7fc00000, true },  // NaN
        { 0x3e800000, true },  // 0.25
        { 0xbf800000, true },  // -1.0
        { 0x7f800000, true },  // +inf
        { 0xff800000, true },  // -inf
    };

    // Only a value equal to zero, of either sign, switches off; NaN compares unequal to zero, so
    // it switches on. Each value is tried from both starting states, so the result cannot come
    // from the switch's earlier setting.
    for (const auto& [bits, expected] : cases)
    {
        for (const auto startOn : { true, false })
        {
            VozarevReverbAudioProcessor processor;
            processor.enabled.exchange (startOn);
            restore (processor, littleEndian ({ half, half, half, half, half, bits }));

            EXPECT_EQ (processor.enabled.load(), expected) << std::hex << "0x" << bits;
        }
    }
}

TEST (SavedState, NegativeSizeOrNoDataRestoresAsIfGivenNothing)
{
    // Real bytes behind the pointer: a reader that ignored the sign would find them.
    const auto record = littleEndian ({ one, one, one, one, one, one });
    const Settings nothingGiven { { 0, 0, 0, 0, 0 }, false };

    // A negative size or a null pointer is read as zero bytes: every control becomes 0 and the
    // switch turns off, as with an empty record.
    const std::pair<const void*, int> cases[] = {
        { record.data(), -1 },
        { record.data(), -24 },
        { record.data(), INT_MIN },
        { nullptr, 24 },
        { nullptr, 0 },
        { nullptr, INT_MIN },
    };

    for (const auto& [data, size] : cases)
    {
        VozarevReverbAudioProcessor processor;
        processor.setStateInformation (data, size);

        EXPECT_EQ (settingsOf (processor), nothingGiven) << (data != nullptr ? "data" : "null") << ", size " << size;
        expectHandedToReverb (processor);
    }
}

TEST (SavedState, NextBlockAfterARestoreFindsNothingNew)
{
    const std::pair<const char*, Bytes> records[] = {
        { "in range", littleEndian ({ 0x3f666666, 0x3e4ccccd, 0x3f19999a, one, 0x3e99999a, one }) },
        { "NaN, -1, +inf, signalling NaN, 3", littleEndian ({ 0x7fc00000, 0xbf800000, 0x7f800000, 0x7fa00001, 0x40400000, one }) },
    };

    for (const auto& [name, record] : records)
    {
        VozarevReverbAudioProcessor processor;
        processor.prepareToPlay (48000.0, 64);
        restore (processor, record);

        // The restore has already handed its values over, so the block after it must leave the
        // marker in place, even when the restored values were out of range.
        Probe::plantMarker (processor);

        auto buffer = TestSignals::noise (2, 64, 3);
        ProcessorCalls::processBlock (processor, buffer);

        EXPECT_TRUE (Probe::reverbHoldsMarker (processor)) << name;
    }
}

TEST (SavedState, RestoreBeforePrepareGovernsTheFirstBlock)
{
    // The reference is built from the same values the record below carries.
    const auto restoredSet = ReferenceReverb::parameters ({ 0.9f, 1.0f, 0.2f, 1.0f, 0.0f, true });

    VozarevReverbAudioProcessor processor;
    restore (processor, littleEndian ({ bitsOf (0.9f), bitsOf (1.0f), bitsOf (0.2f), bitsOf (1.0f), bitsOf (0.0f), one }));
    // prepareToPlay after the restore must keep the restored values rather than bring back the
    // defaults.
    processor.prepareToPlay (48000.0, 256);

    // The reference starts at the restored set, with no ramp from the defaults.
    ReferenceReverb reference (restoredSet, 48000.0);

    EXPECT_TRUE (SideBySide::run (processor, reference, 2, 256, 11).match());
}
} // namespace
