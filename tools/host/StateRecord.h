#pragma once

#include <juce_core/juce_core.h>

// The reverb's saved settings as the plug-in writes them at the front of its
// component state: six little-endian 32-bit floats, the last one the on/off
// switch (1.0 on, 0.0 off). Lets the host stand-in read and set the controls
// through the state, the only way a host reaches them.
struct StateRecord
{
    static constexpr size_t sizeInBytes = 24;

    // A fresh instance's settings.
    float roomSize = 0.5f;
    float width = 0.5f;
    float damping = 0.5f;
    float wetLevel = 0.5f;
    float dryLevel = 0.75f;
    bool enabled = true;

    // Reads the record at the front of `state`, as the plug-in does: values
    // beyond the end read 0.0, any switch value other than ±0.0 is on.
    static StateRecord readFrom (const juce::MemoryBlock& state);

    juce::MemoryBlock toBytes() const;

    // Writes the record over the first bytes of `state`, keeping what follows
    // (JUCE's private block), or making a bare record of a shorter state.
    void writeInto (juce::MemoryBlock& state) const;

    juce::String describe() const;
};
