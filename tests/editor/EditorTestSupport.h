#pragma once

#include "EditorProbes.h"

#include <gtest/gtest.h>

#include <memory>

namespace juce
{
// JUCE's own message pump step. The plug-in is built without modal loops, so
// MessageManager::runDispatchLoopUntil is not there to call.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Delivers the messages posted so far, as the message loop would. Answers
// false if messages keep coming, so that a component re-posting to itself
// without end fails a test instead of hanging it.
inline bool deliverPendingMessages()
{
    for (int delivered = 0; delivered < 10000; ++delivered)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            return true;

    return false;
}

// Records the font a component last draws its text with.
class FontRecordingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit FontRecordingRenderer (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    void setFont (const juce::Font& font) override
    {
        lastFont = font;
        juce::LowLevelGraphicsSoftwareRenderer::setFont (font);
    }

    juce::Font lastFont;
};

inline juce::Font fontDrawnBy (juce::Component& component)
{
    juce::Image canvas (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    FontRecordingRenderer renderer (canvas);
    juce::Graphics g (renderer);
    component.paintEntireComponent (g, false);
    return renderer.lastFont;
}

// An editor on a fresh processor, plus direct access to its pedal.
class EditorFixture : public testing::Test
{
protected:
    void openEditor()
    {
        editor = std::make_unique<VozarevReverbAudioProcessorEditor> (processor);
        gui = std::make_unique<AppGUIProbe> (VozarevReverbAudioProcessorEditorProbe::appGUI (*editor));
    }

    void closeEditor()
    {
        gui.reset();
        editor.reset();
    }

    void TearDown() override
    {
        closeEditor();
        deliverPendingMessages();
    }

    VozarevReverbAudioProcessor processor;
    std::unique_ptr<VozarevReverbAudioProcessorEditor> editor;
    std::unique_ptr<AppGUIProbe> gui;
};
