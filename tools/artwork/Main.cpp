#include "ArtworkSet.h"
#include "PedalLayout.h"
#include "PreviewComposer.h"

#include <iostream>

// vozarev-artwork <out-dir>
//     draws the 304 embedded pictures into <out-dir>
// vozarev-artwork --preview <artwork-dir> <out.png> [width height]
//     composes the lit and unlit pedal as the editor shows them in a window
//     of that size (the default window size if none is given)
int main (int argc, char* argv[])
{
    // Lets JUCE tidy up the singletons that drawing creates.
    const juce::ScopedJuceInitialiser_GUI juceLifetime;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    if (args.size() >= 3 && args[0] == "--preview")
    {
        const auto sized = args.size() > 4;
        const auto width = sized ? juce::jlimit (1, 8192, args[3].getIntValue()) : PedalLayout::defaultWidth;
        const auto height = sized ? juce::jlimit (1, 8192, args[4].getIntValue()) : PedalLayout::defaultHeight;
        const auto ok = PreviewComposer::write (cwd.getChildFile (args[1]), cwd.getChildFile (args[2]), width, height);
        return ok ? 0 : 1;
    }

    if (args.size() == 1 && ! args[0].startsWith ("-"))
    {
        if (ArtworkSet::writeAll (cwd.getChildFile (args[0])))
            return 0;
        std::cerr << "could not write the artwork into " << args[0] << "\n";
        return 1;
    }

    std::cerr << "usage: vozarev-artwork <out-dir>\n"
                 "       vozarev-artwork --preview <artwork-dir> <out.png> [width height]\n";
    return 2;
}
