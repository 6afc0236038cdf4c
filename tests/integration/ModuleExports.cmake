# Checks that the Linux module defines exactly the three VST3 entry points in
# its dynamic symbol table, each a function; what it imports is not looked at.
# Usage: cmake -DNM=<nm> -DMODULE=<module file> -P ModuleExports.cmake
set(expected GetPluginFactory ModuleEntry ModuleExit)

execute_process(COMMAND "${NM}" -D --defined-only "${MODULE}"
                OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${MODULE}: ${errors}")
endif()

set(exported "")
set(notFunctions "")
string(REPLACE "\n" ";" lines "${symbols}")
foreach(line IN LISTS lines)
    # "<value> <type> <name>[@version]"
    if(line MATCHES "^[0-9A-Fa-f]* *([A-Za-z?]) ([^@ ]+)")
        list(APPEND exported "${CMAKE_MATCH_2}")
        if(NOT CMAKE_MATCH_1 STREQUAL "T")
            list(APPEND notFunctions "${CMAKE_MATCH_2} (${CMAKE_MATCH_1})")
        endif()
    elseif(NOT line STREQUAL "")
        message(FATAL_ERROR "Unexpected line from ${NM}: ${line}")
    endif()
endforeach()

list(SORT exported)
if(NOT exported STREQUAL expected OR notFunctions)
    list(LENGTH exported count)
    list(JOIN expected ", " expectedText)
    list(JOIN exported "\n  " exportedText)
    list(JOIN notFunctions "\n  " notFunctionsText)
    message(FATAL_ERROR "${MODULE} defines ${count} dynamic symbols instead of the functions "
                        "${expectedText} alone:\n  ${exportedText}\n"
                        "Of these, not functions:\n  ${notFunctionsText}")
endif()
