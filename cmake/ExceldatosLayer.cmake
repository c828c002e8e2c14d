# exceldatos_add_layer(name [TARGET target] SOURCES files... [DEPS libs...] [PRIVATE_DEPS libs...])
#
# Adds the static library of the layer in the current folder as exceldatos::<name>. Its public
# headers live in include/<name>/ and are included as "<name>/x.h"; the folder itself, with the
# headers only the layer uses, stays private. TARGET names the library when <name> is taken.
function(exceldatos_add_layer name)
    cmake_parse_arguments(L "" "TARGET" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    if(L_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "exceldatos_add_layer(${name}): unknown arguments ${L_UNPARSED_ARGUMENTS}")
    endif()
    set(target ${name})
    if(L_TARGET)
        set(target ${L_TARGET})
    endif()
    add_library(${target} STATIC ${L_SOURCES})
    add_library(exceldatos::${name} ALIAS ${target})
    target_include_directories(${target}
        PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
        PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
endfunction()

# exceldatos_link_windows(target anchor)
#
# A window library installs its windows in the layer below it through hooks, from a static
# initializer in the file that defines the function `anchor`. Every program that links the
# library is linked with that file, so it gets the windows; a program that does not link it (the
# command line) gets the layer's console behaviour and loads neither Qt Gui nor Widgets.
function(exceldatos_link_windows target anchor)
    target_link_options(${target} INTERFACE "LINKER:--undefined=${anchor}")
endfunction()
