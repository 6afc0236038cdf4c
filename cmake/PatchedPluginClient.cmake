# JUCE's VST3 client is compiled into our module, so its faults are ours to
# mend. The patches in cmake/juce-patches/ (each with a header saying what it
# mends and why) apply to a copy of the juce_audio_plugin_client module made in
# the build tree; the installed JUCE stays as it is. The VST3 wrapper target
# then compiles the copy. Call after find_package(JUCE).
#
# Only the files a patch changes (and the wrapper's entry file) are real
# copies; the rest of the module is mirrored as links to the installed files.
# The wrapper reaches the module's headers both by its include path and
# relative to itself, and `#pragma once` must see one file either way.
function(vozarev_use_patched_plugin_client)
    set(original "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
    set(copy_root "${CMAKE_BINARY_DIR}/juce-patched")
    set(copy "${copy_root}/juce_audio_plugin_client")

    # CONFIGURE_DEPENDS: a patch added later reconfigures an existing build too.
    file(GLOB patches CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/juce-patches/*.patch")
    list(SORT patches)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patches})

    # Made anew only when JUCE or a patch changed, so the copy's files keep
    # their times and nothing rebuilds needlessly.
    file(SHA256 "${CMAKE_CURRENT_FUNCTION_LIST_FILE}" script_hash)
    set(fingerprint "${original} ${JUCE_VERSION} ${script_hash}\n")
    foreach(patch_file IN LISTS patches)
        file(SHA256 "${patch_file}" patch_hash)
        string(APPEND fingerprint "${patch_file} ${patch_hash}\n")
    endforeach()

    set(stamp "${copy_root}/applied.txt")
    set(applied "")
    if(EXISTS "${stamp}")
        file(READ "${stamp}" applied)
    endif()

    if(NOT applied STREQUAL fingerprint)
        find_program(VOZAREV_PATCH_PROGRAM patch REQUIRED)
        file(REMOVE_RECURSE "${copy_root}")
        set(changed_files juce_audio_plugin_client_VST3.cpp)
        foreach(patch_file IN LISTS patches)
            file(STRINGS "${patch_file}" targets REGEX "^\\+\\+\\+ b/")
            list(TRANSFORM targets REPLACE "^\\+\\+\\+ b/([^\t\r]*).*$" "\\1")
            list(APPEND changed_files ${targets})
        endforeach()
        file(GLOB_RECURSE module_files RELATIVE "${original}" "${original}/*")
        foreach(module_file IN LISTS module_files)
            get_filename_component(parent "${copy}/${module_file}" DIRECTORY)
            file(MAKE_DIRECTORY "${parent}")
            if(module_file IN_LIST changed_files)
                file(COPY_FILE "${original}/${module_file}" "${copy}/${module_file}")
            else()
                file(CREATE_LINK "${original}/${module_file}" "${copy}/${module_file}" SYMBOLIC)
            endif()
        endforeach()
        foreach(patch_file IN LISTS patches)
            # JUCE's sources have CRLF line ends, and so do the patches' lines.
            execute_process(
                COMMAND "${VOZAREV_PATCH_PROGRAM}" --binary --batch --forward --strip=1
                        --directory "${copy}" --input "${patch_file}"
                RESULT_VARIABLE patch_result
                OUTPUT_VARIABLE patch_output
                ERROR_VARIABLE patch_output)
            if(NOT patch_result EQUAL 0)
                file(REMOVE_RECURSE "${copy_root}")
                message(FATAL_ERROR "JUCE patch ${patch_file} does not apply:\n${patch_output}")
            endif()
        endforeach()
        file(WRITE "${stamp}" "${fingerprint}")
    endif()

    set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY
        INTERFACE_SOURCES "${copy}/juce_audio_plugin_client_VST3.cpp")
endfunction()
