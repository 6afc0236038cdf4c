# JUCE compiles its module code into the target that links the modules. Other
# targets reuse that one copy through an interface target that carries the
# library plus the include paths and definitions JUCE gave it.
function(vozarev_add_code_target name library)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${library})
    target_include_directories(${name} INTERFACE $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} INTERFACE $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
endfunction()
