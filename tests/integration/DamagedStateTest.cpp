/*
 * Gives a loaded instance stored states whose JUCE private block is damaged or merely unusual.
 * Each must either be refused whole, with the saved bytes and bypass left as they were, or be
 * taken with the record in front of the block restored. StoredState builds the settled state and
 * the blocks; TreeBytes writes a ValueTree stream piece by piece so counts, lengths and names can
 * hold any value; ValueTreeStreamCheck supplies the limits on depth, names and values. The last
 * test changes random bytes in a real settled state.
 */
#include "IntegrationSetup.h"
#include "StoredState.h"
#include "ValueTreeStreamCheck.h"

#include <gtest/gtest.h>

#include <cstring>

// A host hands back whatever its project file holds. A state that ends in
// JUCE's private block but whose block does not hold together is refused
// whole: the host is told, and the instance keeps its controls, its switch and
// its bypass. Nothing may crash, hang or read outside the bytes given.
namespace
{
    using StoredState::bypassBlock;
    using StoredState::bytesOf;
    using StoredState::privateDataName;
    using StoredState::TreeBytes;
    using StoredState::withPrivateBlock;

    // The record placed in front of each block; a taken state must save these bytes back at the
    // start of what the instance saves.
    const juce::MemoryBlock restoredRecord = IntegrationSetup::floatBytes ({ 0.125f, 0.875f, 0.25f, 0.0f, 1.0f, 0.0f });

    // A loaded instance set to values unlike the defaults, bypass engaged, so
    // that a refused state that changed anything would show.
    class DamagedState : public testing::Test
    {
    protected:
        // Settles the instance and confirms the saved bytes equal the settled state exactly, so
        // every test compares against a known starting point. A failed ASSERT here ends SetUp, and
        // the test does not run.
        void SetUp() override
        {
            host = IntegrationSetup::loadPlugin();
            ASSERT_NE (host, nullptr);
            ASSERT_TRUE (host->setComponentState (settled));
            ASSERT_EQ (host->getComponentState(), settled);
        }

        std::unique_ptr<PluginHost> host;
        // Initialised when the fixture is constructed, before SetUp uses it.
        const juce::MemoryBlock settled = StoredState::settled();
    };

    // A label for failure messages, paired with the bytes handed to setComponentState.
    struct StoredCase
    {
        const char* name;
        juce::MemoryBlock stored;
    };
}

TEST_F (DamagedState, IsRefusedWholeAndLosesNothing)
{
    // A block that holds together; its size anchors the announced sizes below.
    const auto block = bypassBlock (false);
    const auto blockSize = static_cast<juce::int64> (block.getSize());
    const auto recordSize = static_cast<juce::int64> (restoredRecord.getSize());
    const auto maxDepth = ValueTreeStreamCheck::maxDepth;
    const auto maxNames = ValueTreeStreamCheck::maxNames;
    const auto maxValues = ValueTreeStreamCheck::maxValues;

    // -1 in the size argument is the all-ones 64-bit value, 2^64 - 1. The announced size counts
    // the record in front as well as the block, so recordSize + blockSize + 1 is one byte past the
    // end. The limit cases sit one past the bounds that WellFormedBlocksAreTaken reaches exactly.
    const StoredCase cases[] = {
        // The size in front of the name.
        { "announces 2^31 - 1 bytes", withPrivateBlock (restoredRecord, {}, 0x7fffffff) },
        { "announces 2^64 - 1 bytes", withPrivateBlock (restoredRecord, {}, -1) },
        { "announces one byte more than there is", withPrivateBlock (restoredRecord, block, recordSize + blockSize + 1) },
        { "leaves no room for the zero in front", withPrivateBlock ({}, block, blockSize, 7) },
        { "announces 20 bytes behind a bare record", withPrivateBlock (restoredRecord, {}, 20, 0) },
        { "announces too few bytes", withPrivateBlock (restoredRecord, block, blockSize - 1) },
        { "no zero in front of the block", withPrivateBlock (restoredRecord, TreeBytes().raw ({ 1 }).bytes(), 0, 7) },
        // Counts and lengths inside the tree.
        { "tree announces 2^31 - 1 properties", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (0x7fffffff).bytes()) },
        { "tree announces 2^31 - 1 children", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (0).count (0x7fffffff).bytes()) },
        { "tree announces a negative property count", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (-1).count (0).bytes()) },
        { "count takes five bytes", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).raw ({ 5, 1, 0, 0, 0, 0 }).count (0).bytes()) },
        { "string value longer than the block", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (1).name ("Bypass").count (1000).raw ({ 5, 'x', 0 }).count (0).bytes()) },
        { "binary value announces 2 GB", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (1).name ("Bypass").count (0x7fffffff).raw ({ 8 }).count (0).bytes()) },
        { "array value announces 2^31 - 1 elements", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (1).name ("Bypass").count (6).raw ({ 7, 4, 0xff, 0xff, 0xff, 0x7f }).count (0).bytes()) },
        { "int value with the wrong length", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (1).name ("Bypass").count (3).raw ({ 1, 0, 0 }).count (0).bytes()) },
        { "unknown value type", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (1).name ("Bypass").count (1).raw ({ 42 }).count (0).bytes()) },
        // Names and the tree's end.
        { "tree without a type", withPrivateBlock (restoredRecord, TreeBytes().name ("").count (0).count (0).bytes()) },
        { "property without a name", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (1).name ("").value (true).count (0).bytes()) },
        { "name runs past the end", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (1).raw ({ 'B', 'y', 'p' }).bytes()) },
        { "tree cut short", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (1).name ("Bypass").bytes()) },
        { "bytes after the tree", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (0).count (0).raw ({ 0 }).bytes()) },
        // Bounds on the work JUCE's reader is given.
        { "children nested 300,000 deep", withPrivateBlock (restoredRecord, TreeBytes().nested (300000).bytes()) },
        { "trees nested one deeper than allowed", withPrivateBlock (restoredRecord, TreeBytes().nested (maxDepth + 1).bytes()) },
        { "one name more than allowed", withPrivateBlock (restoredRecord, TreeBytes().withProperties (maxNames).bytes()) },
        { "one value more than allowed", withPrivateBlock (restoredRecord, TreeBytes().withArray (maxValues).bytes()) },
        // Names that are not well-formed, shortest-form UTF-8 (a fresh process
        // each: SaveAfterRestoringAName).
        { "name with a stray continuation byte", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (1).name ("By\x80pass").value (true).count (0).bytes()) },
        { "type with an overlong slash", withPrivateBlock (restoredRecord, TreeBytes().name ("JUCE\xc0\xafPrivateData").count (0).count (0).bytes()) },
        { "name with a surrogate", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (1).name ("Bypass\xed\xa0\x80").value (true).count (0).bytes()) },
        { "name above U+10FFFF", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (1).name ("Bypass\xf4\x90\x80\x80").value (true).count (0).bytes()) },
        { "name with a lead byte no encoding uses", withPrivateBlock (restoredRecord, TreeBytes().name (privateDataName).count (1).name ("Bypass\xf8\x88\x80\x80\x80").value (true).count (0).bytes()) },
    };

    // Every case meets the same settled instance, since a refusal may change nothing. After each
    // one the saved bytes must still be the settled ones and bypass still engaged.
    for (const auto& c : cases)
    {
        EXPECT_FALSE (host->setComponentState (c.stored)) << c.name;
        EXPECT_EQ (host->getComponentState(), settled) << c.name;
        EXPECT_EQ (host->getInstance().getBypassParameter()->getValue(), 1.0f) << c.name;
    }
}

// Blocks that hold together are taken as JUCE's reader takes them, however
// much more they hold than JUCE writes today.
TEST_F (DamagedState, WellFormedBlocksAreTaken)
{
    // One property of each kind of var a ValueTree stream can carry, including a nested array,
    // plus a child tree; JUCE's reader must accept it.
    juce::ValueTree everyKind (privateDataName);
    everyKind.setProperty ("Bypass", false, nullptr)
             .setProperty ("int", 7, nullptr)
             .setProperty ("int64", juce::int64 { 1 } << 40, nullptr)
             .setProperty ("double", 0.25, nullptr)
             .setProperty ("string", "text", nullptr)
             .setProperty ("binary", juce::var (juce::MemoryBlock ("abc", 3)), nullptr)
             .setProperty ("array", juce::Array<juce::var> { 1, "x", juce::Array<juce::var> { true } }, nullptr)
             .setProperty ("undefined", juce::var::undefined(), nullptr)
             .setProperty ("void", juce::var(), nullptr);
    everyKind.appendChild (juce::ValueTree ("child", { { "p", 1 } }), nullptr);

    // The limits are reached exactly: nested maxDepth deep, and maxNames - 1 names and maxValues -
    // 1 values, each one short of the matching refused case.
    const StoredCase cases[] = {
        { "JUCE's own block", withPrivateBlock (restoredRecord, bypassBlock (false)) },
        { "every kind of value, and a child", withPrivateBlock (restoredRecord, bytesOf (everyKind)) },
        { "trees nested as deep as allowed", withPrivateBlock (restoredRecord, TreeBytes().nested (ValueTreeStreamCheck::maxDepth).bytes()) },
        { "as many names as allowed", withPrivateBlock (restoredRecord, TreeBytes().withProperties (ValueTreeStreamCheck::maxNames - 1).bytes()) },
        { "as many values as allowed", withPrivateBlock (restoredRecord, TreeBytes().withArray (ValueTreeStreamCheck::maxValues - 1).bytes()) },
        { "names in UTF-8 of every length", withPrivateBlock (restoredRecord, TreeBytes().name ("Priv\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x9b\xf4\x8f\xbf\xbf").count (1).name ("\xed\x9f\xbf\xee\x80\x80").value (true).count (0).bytes()) },
        { "an empty block", withPrivateBlock (restoredRecord, {}) },
    };

    for (const auto& c : cases)
    {
        // Settled again before each case, because a taken state replaces the controls.
        ASSERT_TRUE (host->setComponentState (settled));
        EXPECT_TRUE (host->setComponentState (c.stored)) << c.name;
        const auto saved = host->getComponentState();
        ASSERT_TRUE (saved.has_value());
        // Only the first restoredRecord.getSize() bytes are compared, so what the instance writes
        // after the record does not matter here.
        EXPECT_EQ (juce::MemoryBlock (saved->getData(), restoredRecord.getSize()), restoredRecord) << c.name;
    }

    // Each case was restored over the settled state with bypass engaged, and the last case's empty
    // block holds no Bypass, so bypass must still be 1.0f.
    EXPECT_EQ (host->getInstance().getBypassParameter()->getValue(), 1.0f) << "a block without Bypass leaves it";
    ASSERT_TRUE (host->setComponentState (withPrivateBlock (restoredRecord, bypassBlock (false))));
    EXPECT_EQ (host->getInstance().getBypassParameter()->getValue(), 0.0f);
}

// A real saved state with a few bytes changed in JUCE's block or its trailer,
// as a damaged project file holds it: refused whole, or taken with the record
// in front intact.
TEST_F (DamagedState, RandomDamageIsRefusedWholeOrTakenWhole)
{
    // A fixed seed, so every run damages the same bytes and a failing copy number can be
    // reproduced.
    juce::Random random (20261212);
    const auto* settledBytes = static_cast<const juce::uint8*> (settled.getData());
    const auto recordSize = static_cast<int> (restoredRecord.getSize());
    const auto size = static_cast<int> (settled.getSize());
    int refused = 0;

    for (int copy = 0; copy < 400; ++copy)
    {
        auto damaged = settled;
        // nextInt(4) gives 0 to 3, so each copy gets one to four changes.
        const auto numChanges = 1 + random.nextInt (4);

        // Positions are drawn from recordSize to size - 1, so the record in front is never touched
        // and only the block and its trailer change.
        for (int change = 0; change < numChanges; ++change)
            damaged[recordSize + random.nextInt (size - recordSize)] = static_cast<char> (random.nextInt (256));

        if (! host->setComponentState (damaged))
        {
            ++refused;
            ASSERT_EQ (host->getComponentState(), settled) << "copy " << copy;
            continue;
        }

        const auto saved = host->getComponentState();
        ASSERT_TRUE (saved.has_value());
        ASSERT_EQ (std::memcmp (saved->getData(), settledBytes, static_cast<size_t> (recordSize)), 0) << "copy " << copy;
        // Settled again, so the next copy is damaged and restored against the same starting point.
        ASSERT_TRUE (host->setComponentState (settled));
    }

    // At least one of the 400 copies must be refused, so the refusal path was actually exercised.
    EXPECT_GT (refused, 0);
}
