# Writes the knob filmstrip's table: the embedded array and size of every
# frame, in frame order, so the knob reaches each frame directly without
# looking resources up by name.
function(vozarev_write_knob_frame_table header frameCount)
    math(EXPR lastFrame "${frameCount} - 1")
    set(rows "")
    foreach(frame RANGE ${lastFrame})
        string(APPEND rows "    { &BinaryData::StompboxKnob1_${frame}_png, BinaryData::StompboxKnob1_${frame}_pngSize },\n")
    endforeach()
    file(CONFIGURE OUTPUT "${header}" CONTENT [=[
// Written by cmake/KnobFrameTable.cmake.
#pragma once

#include "BinaryData.h"

#include <array>

struct KnobFrameResource
{
    const char* const* data;
    int size;
};

inline constexpr std::array<KnobFrameResource, @frameCount@> knobFrameResources { {
@rows@} };
]=] @ONLY)
endfunction()
