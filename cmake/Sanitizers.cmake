# VOZAREV_SANITIZE="address;undefined" or "thread" instruments every target
# created after this point, JUCE's module sources included (they are compiled
# inside our targets).
set(VOZAREV_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address;undefined or thread")

if(VOZAREV_SANITIZE)
    # Build these as RelWithDebInfo: JUCE puts -O3 on Release builds, which
    # with the sanitizers takes many minutes on its largest module; -O1 keeps
    # the reports exact and the build short.
    if(CMAKE_BUILD_TYPE STREQUAL "Release")
        message(WARNING "Sanitizer builds should be RelWithDebInfo; Release compiles JUCE at -O3 slowly")
    endif()
    list(JOIN VOZAREV_SANITIZE "," vozarev_sanitizers)
    add_compile_options(-O1 -g -fsanitize=${vozarev_sanitizers} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${vozarev_sanitizers})
    if("undefined" IN_LIST VOZAREV_SANITIZE)
        # A report is a failure, not a line in the log. The one check that
        # stays recoverable can then be suppressed where JUCE's own code trips
        # it (tests/ubsan.supp); UBSAN_OPTIONS=halt_on_error=1 keeps it fatal
        # everywhere else.
        add_compile_options(-fno-sanitize-recover=all -fsanitize-recover=nonnull-attribute)
    endif()
endif()

# VOZAREV_FUZZ builds the fuzz targets (clang only): every target gets
# libFuzzer's coverage instrumentation, on top of the sanitizers chosen above.
option(VOZAREV_FUZZ "Build the fuzz targets (clang, with VOZAREV_SANITIZE)" OFF)
if(VOZAREV_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VOZAREV_FUZZ needs clang (CC=clang CXX=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
