#include "ArtworkSet.h"
#include "PedalLayout.h"
#include "PreviewComposer.h"

#include <iostream>

// vozarev-artwork <out-dir>
//     draws the 304 embedded pictures into <out-dir>
// vozarev-artwork --preview <artwork-dir> <out.png> [scale]
//     composes the lit and unlit pedal as the editor shows them at scale
//     times the default window size
int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    if (args.size() >= 3 && args[0] == "--preview")
    {
        const auto scale = args.size() > 3 ? juce::jmax (1, args[3].getIntValue()) : 1;
        const auto ok = PreviewComposer::write (cwd.getChildFile (args[1]), cwd.getChildFile (args[2]),
                                                scale * PedalLayout::defaultWidth, scale * PedalLayout::defaultHeight);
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
                 "       vozarev-artwork --preview <artwork-dir> <out.png> [scale]\n";
    return 2;
}
