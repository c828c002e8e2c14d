# cmake -DPROGRAM=... -P links_no_widgets.cmake: fails when PROGRAM loads Qt Gui or Qt Widgets,
# directly or through another library (as ldd lists what the loader maps).
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${PROGRAM} failed (${status})")
endif()
string(REGEX MATCHALL "libQt6(Gui|Widgets)[^ ]*" found "${libraries}")
if(found)
    list(REMOVE_DUPLICATES found)
    message(FATAL_ERROR "${PROGRAM} loads ${found}:\n${libraries}")
endif()
