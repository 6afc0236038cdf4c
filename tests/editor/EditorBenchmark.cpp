// Editor opening, repaint and knob drawing figures.
//
//   build/tests/editor/editor-benchmark
//
// "Cold" runs empty JUCE's image cache first, so every picture is decoded
// again, as on the first open in a process.

#include "EditorProbes.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <optional>
#include <unistd.h>

namespace
{
void emptyImageCache()
{
    juce::ImageCache::releaseUnusedImages();
}

// Resident memory of this process in bytes.
double residentBytes()
{
    std::ifstream statm ("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double> (resident) * static_cast<double> (sysconf (_SC_PAGESIZE));
}

// Times making a thing, not its destruction; a cold run empties the image
// cache before each one.
template <typename Make>
void timeMaking (benchmark::State& state, bool cold, Make&& make)
{
    for (auto _ : state)
    {
        if (cold)
        {
            state.PauseTiming();
            emptyImageCache();
            state.ResumeTiming();
        }

        auto made = make();
        benchmark::DoNotOptimize (made.get());

        state.PauseTiming();
        made.reset();
        state.ResumeTiming();
    }
}

// Times painting the component whole onto a canvas of its size times `scale`,
// as a display of that scale factor does, optionally clipped to a part of it.
// Returns the canvas.
juce::Image timePainting (benchmark::State& state, juce::Component& component,
                          std::optional<juce::Rectangle<int>> clip = std::nullopt, float scale = 1.0f)
{
    juce::Image canvas (juce::Image::ARGB,
                        juce::roundToInt (static_cast<float> (component.getWidth()) * scale),
                        juce::roundToInt (static_cast<float> (component.getHeight()) * scale), true);

    for (auto _ : state)
    {
        juce::Graphics g (canvas);
        if (! juce::approximatelyEqual (scale, 1.0f))
            g.addTransform (juce::AffineTransform::scale (scale));
        if (clip.has_value())
            g.reduceClipRegion (*clip);
        component.paintEntireComponent (g, false);
        benchmark::ClobberMemory();
    }

    return canvas;
}

// The benchmark's two arguments as the component's width and height.
void setSizeFromArguments (benchmark::State& state, juce::Component& component)
{
    component.setSize (static_cast<int> (state.range (0)), static_cast<int> (state.range (1)));
}

void openEditorCold (benchmark::State& state)
{
    VozarevReverbAudioProcessor processor;
    timeMaking (state, true, [&] { return std::make_unique<VozarevReverbAudioProcessorEditor> (processor); });
}

void openEditorWarm (benchmark::State& state)
{
    VozarevReverbAudioProcessor processor;
    const VozarevReverbAudioProcessorEditor keepsImagesCached (processor);
    timeMaking (state, false, [&] { return std::make_unique<VozarevReverbAudioProcessorEditor> (processor); });
}

void repaintEditor (benchmark::State& state)
{
    VozarevReverbAudioProcessor processor;
    VozarevReverbAudioProcessorEditor editor (processor);
    setSizeFromArguments (state, editor);
    timePainting (state, editor);
}

// What a knob turn costs on screen: the turned knob's area, with the floor
// and pedal beneath it, repainted at the largest size.
void repaintKnobArea (benchmark::State& state)
{
    VozarevReverbAudioProcessor processor;
    VozarevReverbAudioProcessorEditor editor (processor);
    editor.setSize (1200, 2118);
    auto& slider = AppGUIProbe (VozarevReverbAudioProcessorEditorProbe::appGUI (editor)).slider (Knob::roomSize);
    timePainting (state, editor, slider.getBounds());
}

// One picture component alone, to see which layer a repaint spends its time on.
template <typename Picture>
void repaintPicture (benchmark::State& state)
{
    Picture picture;
    setSizeFromArguments (state, picture);
    timePainting (state, picture);
}

void constructKnobCold (benchmark::State& state)
{
    timeMaking (state, true, [] { return std::make_unique<KnobImage>(); });
}

void constructKnobWarm (benchmark::State& state)
{
    const KnobImage keepsFramesCached;
    timeMaking (state, false, [] { return std::make_unique<KnobImage>(); });
}

void drawKnob (benchmark::State& state)
{
    KnobImage knob;
    knob.setValue (0.5f);
    juce::Slider slider;
    const auto side = static_cast<int> (state.range (0));
    juce::Image canvas (juce::Image::ARGB, side, side, true);

    for (auto _ : state)
    {
        juce::Graphics g (canvas);
        knob.drawRotarySlider (g, 0, 0, side, side, 0.5f, 0.0f, 1.0f, slider);
        benchmark::ClobberMemory();
    }
}

// The largest editor a host's view will take: the editor's largest size at
// the largest content scale factor the view accepts, painted whole into an
// image of its pixels, as the window's first paint does. Counters: the
// image's bytes and this process's growth in resident memory.
void paintLargestEditor (benchmark::State& state)
{
    constexpr float largestHostScaleFactor = 5.0f;

    VozarevReverbAudioProcessor processor;
    VozarevReverbAudioProcessorEditor editor (processor);
    const auto* limits = editor.getConstrainer();
    editor.setSize (limits->getMaximumWidth(), limits->getMaximumHeight());

    const auto before = residentBytes();
    auto canvas = timePainting (state, editor, std::nullopt, largestHostScaleFactor);
    const auto after = residentBytes();
    const juce::Image::BitmapData pixels (canvas, juce::Image::BitmapData::readOnly);
    state.counters["width_px"] = canvas.getWidth();
    state.counters["height_px"] = canvas.getHeight();
    state.counters["image_MiB"] = static_cast<double> (pixels.lineStride) * pixels.height / (1024.0 * 1024.0);
    state.counters["rss_growth_MiB"] = (after - before) / (1024.0 * 1024.0);
}

// Runs once, first, so that nothing has been decoded yet.
void residentMemoryOfFirstOpen (benchmark::State& state)
{
    VozarevReverbAudioProcessor processor;
    const auto before = residentBytes();
    std::unique_ptr<VozarevReverbAudioProcessorEditor> editor;

    for (auto _ : state)
        editor = std::make_unique<VozarevReverbAudioProcessorEditor> (processor);

    const auto after = residentBytes();
    state.counters["rss_before_MiB"] = before / (1024.0 * 1024.0);
    state.counters["rss_after_MiB"] = after / (1024.0 * 1024.0);
    state.counters["rss_growth_MiB"] = (after - before) / (1024.0 * 1024.0);
}
} // namespace

BENCHMARK (residentMemoryOfFirstOpen)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (openEditorCold)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (openEditorWarm)->Unit (benchmark::kMillisecond);
BENCHMARK (repaintEditor)->Args ({ 283, 500 })->Args ({ 1200, 2118 })->Unit (benchmark::kMillisecond);
BENCHMARK (repaintKnobArea)->Unit (benchmark::kMillisecond);
BENCHMARK (paintLargestEditor)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK_TEMPLATE (repaintPicture, FloorImage)->Args ({ 1200, 2118 })->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (repaintPicture, EffectBaseImage)->Args ({ 1200, 2118 })->Unit (benchmark::kMillisecond);
BENCHMARK (constructKnobCold)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (constructKnobWarm)->Unit (benchmark::kMicrosecond);
BENCHMARK (drawKnob)->Arg (48)->Arg (204)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    const juce::ScopedJuceInitialiser_GUI gui;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
