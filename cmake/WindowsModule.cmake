# Parts of the build that only the Windows module has.

# Debian's JUCE is built against system image libraries, which JUCE finds with
# pkg-config on Linux only; on Windows they come from scripts/build-windows-deps.sh.
function(vozarev_use_windows_image_codecs deps_prefix)
    if(NOT EXISTS "${deps_prefix}/include/png.h" OR NOT EXISTS "${deps_prefix}/include/jpegint.h")
        message(FATAL_ERROR "VOZAREV_MINGW_DEPS (${deps_prefix}) holds no libpng/libjpeg: "
                            "run scripts/build-windows-deps.sh")
    endif()
    add_library(VozarevWindowsImageCodecs INTERFACE)
    target_include_directories(VozarevWindowsImageCodecs SYSTEM INTERFACE "${deps_prefix}/include")
    target_link_libraries(VozarevWindowsImageCodecs INTERFACE
        "${deps_prefix}/lib/libpng16.a" "${deps_prefix}/lib/libjpeg.a" z)
    # Every target that compiles JUCE's graphics module needs them.
    target_link_libraries(juce_graphics INTERFACE VozarevWindowsImageCodecs)
endfunction()

# The version resource and manifest, compiled by windres into the module's DLL.
function(vozarev_add_version_resource target)
    set(VOZAREV_MANIFEST_FILE "${PROJECT_SOURCE_DIR}/processor/VozarevReverb.manifest")
    set(rc_file "${CMAKE_CURRENT_BINARY_DIR}/VozarevReverb.rc")
    configure_file("${PROJECT_SOURCE_DIR}/processor/VozarevReverb.rc.in" "${rc_file}" @ONLY)
    target_sources(${target} PRIVATE "${rc_file}")
    set_property(SOURCE "${rc_file}" APPEND PROPERTY OBJECT_DEPENDS "${VOZAREV_MANIFEST_FILE}")
    # Users need no symbol table; it would double the DLL's size.
    target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-s>)
endfunction()
