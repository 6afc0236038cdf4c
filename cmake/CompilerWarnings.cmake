# Warnings are faults in our own sources. JUCE's module sources are compiled
# into the same targets, so the flags go on our files rather than the targets.
set(VOZAREV_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wsign-compare -Wsign-conversion
    -Wunreachable-code -Wcast-align -Wswitch-enum -Wredundant-decls
    -Woverloaded-virtual -Wreorder -Wzero-as-null-pointer-constant
    -Wno-ignored-qualifiers -Werror)

function(vozarev_strict_sources)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${VOZAREV_WARNING_FLAGS}")
endfunction()
