# JUCE stamps __DATE__/__TIME__ into its sources; ccache must not treat that as a miss.
find_program(VOZAREV_CCACHE ccache)
if(VOZAREV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(launcher "${CMAKE_COMMAND}" -E env "CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime"
                 "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" "${VOZAREV_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
