/*
 * Draws text in a single-line letter style. Each glyph's centre line is written on a grid whose
 * cap height is 10, parsed from its stroke string, scaled to the style's cap height and stroked
 * with a round pen. outline advances letter by letter. width sums the same advances, minus the
 * final tracking, so outlineCentred can centre the text exactly. Characters without a glyph are
 * skipped by both. Tracking is a fraction of the cap height.
 */
#include "StrokeFont.h"

#include <array>
#include <sstream>

namespace
{
    struct Glyph
    {
        juce::juce_wchar character;
        // The advance between the grid's left edge and the next letter, before adding the pen
        // width and tracking. 'I' has width 0, so it takes up only its pen.
        float width;          // grid units; the cap height is 10
        const char* strokes;  // M x y, L x y, Q cx cy x y, Z; y grows downwards
    };

    // A rounded engineering style: straight strokes, quarter bends of radius 3.
    constexpr std::array<Glyph, 37> glyphs { {
        { ' ', 4.0f, "" },
        { 'A', 7.0f, "M 0 10 L 3.5 0 L 7 10 M 1.3 6.6 L 5.7 6.6" },
        { 'B', 6.5f, "M 0 5 L 3.6 5 Q 6 5 6 2.5 Q 6 0 3.6 0 L 0 0 L 0 10 L 3.9 10 Q 6.5 10 6.5 7.5 Q 6.5 5 3.9 5" },
        { 'C', 6.5f, "M 6.5 1.6 Q 5.6 0 3.3 0 Q 0 0 0 3.3 L 0 6.7 Q 0 10 3.3 10 Q 5.6 10 6.5 8.4" },
        { 'D', 6.8f, "M 0 0 L 0 10 L 3.5 10 Q 6.8 10 6.8 6.7 L 6.8 3.3 Q 6.8 0 3.5 0 Z" },
        { 'E', 6.0f, "M 6 0 L 0 0 L 0 10 L 6 10 M 0 5 L 4.8 5" },
        { 'F', 6.0f, "M 6 0 L 0 0 L 0 10 M 0 5 L 4.8 5" },
        { 'G', 6.8f, "M 6.6 1.6 Q 5.7 0 3.4 0 Q 0 0 0 3.3 L 0 6.7 Q 0 10 3.4 10 Q 6.8 10 6.8 6.7 L 6.8 5.4 L 3.8 5.4" },
        { 'H', 6.8f, "M 0 0 L 0 10 M 6.8 0 L 6.8 10 M 0 5 L 6.8 5" },
        { 'I', 0.0f, "M 0 0 L 0 10" },
        { 'J', 5.6f, "M 5.6 0 L 5.6 7.2 Q 5.6 10 2.8 10 Q 0.4 10 0 7.8" },
        { 'K', 6.6f, "M 0 0 L 0 10 M 6.4 0 L 0 6.4 M 2.3 4.1 L 6.6 10" },
        { 'L', 5.6f, "M 0 0 L 0 10 L 5.6 10" },
        { 'M', 8.2f, "M 0 10 L 0 0 L 4.1 7 L 8.2 0 L 8.2 10" },
        { 'N', 6.8f, "M 0 10 L 0 0 L 6.8 10 L 6.8 0" },
        { 'O', 7.0f, "M 3.5 0 Q 7 0 7 3.4 L 7 6.6 Q 7 10 3.5 10 Q 0 10 0 6.6 L 0 3.4 Q 0 0 3.5 0 Z" },
        { 'P', 6.4f, "M 0 10 L 0 0 L 3.6 0 Q 6.4 0 6.4 2.8 Q 6.4 5.6 3.6 5.6 L 0 5.6" },
        { 'Q', 7.0f, "M 3.5 0 Q 7 0 7 3.4 L 7 6.6 Q 7 10 3.5 10 Q 0 10 0 6.6 L 0 3.4 Q 0 0 3.5 0 Z M 4.4 7.2 L 7.2 10.4" },
        { 'R', 6.6f, "M 0 10 L 0 0 L 3.6 0 Q 6.4 0 6.4 2.8 Q 6.4 5.6 3.6 5.6 L 0 5.6 M 3.6 5.6 L 6.6 10" },
        { 'S', 6.4f, "M 6.2 1.5 Q 5.3 0 3.2 0 Q 0.2 0 0.2 2.6 Q 0.2 4.6 3.2 5 Q 6.4 5.4 6.4 7.5 Q 6.4 10 3.2 10 Q 0.9 10 0 8.4" },
        { 'T', 6.6f, "M 0 0 L 6.6 0 M 3.3 0 L 3.3 10" },
        { 'U', 6.8f, "M 0 0 L 0 6.6 Q 0 10 3.4 10 Q 6.8 10 6.8 6.6 L 6.8 0" },
        { 'V', 7.0f, "M 0 0 L 3.5 10 L 7 0" },
        { 'W', 9.6f, "M 0 0 L 2.4 10 L 4.8 2.4 L 7.2 10 L 9.6 0" },
        { 'X', 6.8f, "M 0 0 L 6.8 10 M 6.8 0 L 0 10" },
        { 'Y', 7.0f, "M 0 0 L 3.5 5.2 L 7 0 M 3.5 5.2 L 3.5 10" },
        { 'Z', 6.4f, "M 0 0 L 6.4 0 L 0 10 L 6.4 10" },
        { '0', 6.4f, "M 3.2 0 Q 6.4 0 6.4 3.4 L 6.4 6.6 Q 6.4 10 3.2 10 Q 0 10 0 6.6 L 0 3.4 Q 0 0 3.2 0 Z" },
        { '1', 3.4f, "M 0 2.2 L 3.4 0 L 3.4 10" },
        { '2', 6.4f, "M 0.2 2.4 Q 0.8 0 3.2 0 Q 6.3 0 6.3 2.8 Q 6.3 4.6 4.2 6 L 0 10 L 6.4 10" },
        { '3', 6.4f, "M 0.2 1.4 Q 1.2 0 3.2 0 Q 6.1 0 6.1 2.6 Q 6.1 5 3.2 5 L 2.2 5 M 3.2 5 Q 6.4 5 6.4 7.5 Q 6.4 10 3.2 10 Q 1 10 0 8.6" },
        { '4', 6.6f, "M 4.8 10 L 4.8 0 L 0 7 L 6.6 7" },
        { '5', 6.4f, "M 6 0 L 0.8 0 L 0.4 4.4 Q 1.6 3.7 3.2 3.7 Q 6.4 3.7 6.4 6.8 Q 6.4 10 3.2 10 Q 1 10 0 8.6" },
        { '6', 6.4f, "M 5.9 1.2 Q 5 0 3.2 0 Q 0 0 0 3.6 L 0 6.8 Q 0 10 3.2 10 Q 6.4 10 6.4 6.9 Q 6.4 3.9 3.2 3.9 Q 1.2 3.9 0 5.4" },
        { '7', 6.4f, "M 0 0 L 6.4 0 L 2.2 10" },
        { '8', 6.4f, "M 3.2 5 Q 0.4 5 0.4 2.5 Q 0.4 0 3.2 0 Q 6 0 6 2.5 Q 6 5 3.2 5 Q 0 5 0 7.5 Q 0 10 3.2 10 Q 6.4 10 6.4 7.5 Q 6.4 5 3.2 5 Z" },
        { '9', 6.4f, "M 0.5 8.8 Q 1.4 10 3.2 10 Q 6.4 10 6.4 6.4 L 6.4 3.2 Q 6.4 0 3.2 0 Q 0 0 0 3.1 Q 0 6.1 3.2 6.1 Q 5.2 6.1 6.4 4.6" },
    } };

    // Linear search over the table. Only space, capital letters and digits are present, so lower
    // case returns null.
    const Glyph* find (juce::juce_wchar character)
    {
        for (const auto& glyph : glyphs)
            if (glyph.character == character)
                return &glyph;
        return nullptr;
    }

    juce::Path centreLine (const Glyph& glyph)
    {
        juce::Path path;
        std::istringstream in (glyph.strokes);
        std::string command;
        while (in >> command)
        {
            float a = 0, b = 0, c = 0, d = 0;
            if (command == "M" && in >> a >> b)
                path.startNewSubPath (a, b);
            else if (command == "L" && in >> a >> b)
                path.lineTo (a, b);
            else if (command == "Q" && in >> a >> b >> c >> d)
                path.quadraticTo (a, b, c, d);
            else if (command == "Z")
                path.closeSubPath();
        }
        return path;
    }
}

bool StrokeFont::hasGlyph (juce::juce_wchar character)
{
    return find (character) != nullptr;
}

float StrokeFont::width (const juce::String& text, const Style& style)
{
    const auto unit = style.capHeight / 10.0f;
    float total = 0.0f;
    int letters = 0;
    for (auto character : text)
        if (const auto* glyph = find (character))
        {
            // Each known letter advances its grid width in pixels plus one pen width. For example,
            // "DRY" in style {8, 1.35, 0.3} gives 20.4 × 0.8 + 3 × 1.35 = 20.37, plus two gaps of
            // 2.4, for 25.17.
            total += glyph->width * unit + style.penWidth;
            ++letters;
        }
    // Tracking falls only between letters; jmax makes empty or glyphless text measure 0.
    return total + static_cast<float> (juce::jmax (0, letters - 1)) * style.tracking * style.capHeight;
}

juce::Path StrokeFont::outline (const juce::String& text, const Style& style)
{
    const auto unit = style.capHeight / 10.0f;
    const auto half = 0.5f * style.penWidth;
    const juce::PathStrokeType pen (style.penWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path result;
    float x = 0.0f;
    for (auto character : text)
    {
        const auto* glyph = find (character);
        if (glyph == nullptr)
            continue;

        auto strokes = centreLine (*glyph);
        // The pen's round ends reach half a pen width beyond the grid.
        strokes.applyTransform (juce::AffineTransform::scale (unit).translated (x + half, half));
        juce::Path letter;
        pen.createStrokedPath (letter, strokes);
        result.addPath (letter);
        // Must stay equal to one letter's share of width(), or outlineCentred would drift off
        // centre.
        x += glyph->width * unit + style.penWidth + style.tracking * style.capHeight;
    }
    // Non-zero winding keeps overlapping strokes filled instead of cancelling where they cross.
    result.setUsingNonZeroWinding (true);
    return result;
}

juce::Path StrokeFont::outlineCentred (const juce::String& text, const Style& style, float centreX, float top)
{
    auto path = outline (text, style);
    // The shift centres the measured width on centreX and puts the grid's cap line at top, with
    // the pen's round tops half a pen width above it.
    path.applyTransform (juce::AffineTransform::translation (centreX - 0.5f * width (text, style), top - 0.5f * style.penWidth));
    return path;
}
