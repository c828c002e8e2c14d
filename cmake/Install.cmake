# What `cmake --install` puts in place and what `make deb` packages:
# - libexceldatos.so.0, one shared library of the layers a program embedding the component needs,
#   with their public headers, a CMake package (exceldatos::component) and a pkg-config file;
# - the two programs (they link the layers statically, so their start does not change);
# - the desktop entry, the icon, the manual pages and the bash completion of the command line.
# Components: `main` holds all of that; `calc`, the LibreOffice Calc provider, goes in a package of
# its own so that the main one installs without LibreOffice.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The layers of the library, lowest first. A layer added below the component goes here too.
# The window libraries come along, so that a program embedding the component gets its windows.
set(EXCELDATOS_LIBRARY_LAYERS
    automation i18n surface text_metrics data forms forms_widgets writers spreadsheet
    spreadsheet_viewer providers exceldatos component_windows)

# The library holds every object of its layers; what they link from outside comes along.
set(library_layers "")
set(library_archives "")
set(library_includes "")
foreach(layer ${EXCELDATOS_LIBRARY_LAYERS})
    # What the layers link from outside comes through their targets; the providers' target would
    # also bring the link options of a program (see src/providers), so its own needs are named.
    if(NOT layer STREQUAL "providers")
        list(APPEND library_layers exceldatos::${layer})
    endif()
    list(APPEND library_archives $<TARGET_FILE:exceldatos::${layer}>)
    get_target_property(layer_dir exceldatos::${layer} SOURCE_DIR)
    if(EXISTS ${layer_dir}/include)
        list(APPEND library_includes $<BUILD_INTERFACE:${layer_dir}/include>)
        install(DIRECTORY ${layer_dir}/include/
                DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/exceldatos COMPONENT main)
    endif()
endforeach()

file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/library_version.cpp
     "// The version of the library, for programs that ask which one they loaded.\n"
     "extern \"C\" const char* exceldatos_version() { return \"${PROJECT_VERSION}\"; }\n")
add_library(exceldatos_library SHARED ${CMAKE_CURRENT_BINARY_DIR}/library_version.cpp)
add_library(exceldatos::component ALIAS exceldatos_library)
set_target_properties(exceldatos_library PROPERTIES
    OUTPUT_NAME exceldatos VERSION ${PROJECT_VERSION} SOVERSION 0 EXPORT_NAME component)
target_link_options(exceldatos_library PRIVATE
    "LINKER:--whole-archive" ${library_archives} "LINKER:--no-whole-archive")
# Linked again whenever one of the archives changes, also the one not linked as a target.
add_dependencies(exceldatos_library providers)
set_property(TARGET exceldatos_library APPEND PROPERTY LINK_DEPENDS ${library_archives})
target_link_libraries(exceldatos_library
    PRIVATE ${library_layers} ${CMAKE_DL_LIBS}
    PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql)
target_include_directories(exceldatos_library INTERFACE
    ${library_includes} $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/exceldatos>)
target_compile_features(exceldatos_library INTERFACE cxx_std_20)
install(TARGETS exceldatos_library EXPORT exceldatosTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT main NAMELINK_COMPONENT main)

set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/exceldatos)
install(EXPORT exceldatosTargets NAMESPACE exceldatos:: DESTINATION ${cmake_dir} COMPONENT main)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/exceldatosConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/exceldatosConfig.cmake INSTALL_DESTINATION ${cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/exceldatosConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/exceldatosConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/exceldatosConfigVersion.cmake
        DESTINATION ${cmake_dir} COMPONENT main)
# The prefix is found from where the .pc file lies, so the tree may be installed anywhere.
file(RELATIVE_PATH pc_prefix_from_pcfiledir ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" pc_prefix_from_pcfiledir "${pc_prefix_from_pcfiledir}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/exceldatos.pc.in ${CMAKE_CURRENT_BINARY_DIR}/exceldatos.pc
               @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/exceldatos.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT main)

# The desktop entry, the icon in the hicolor sizes, the completion.
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${packaging}/exceldatos.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT main)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${packaging}/icons/exceldatos-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME exceldatos.png COMPONENT main)
endforeach()
install(FILES ${packaging}/icons/exceldatos.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT main)
# The Calc provider finds the libraries UNO loads in LibreOffice's own program folder.
install(FILES ${packaging}/exceldatos-calc.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME exceldatos-calc
        COMPONENT calc)
install(FILES ${packaging}/exceldatos-export.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME exceldatos-export COMPONENT main)

# The manual pages, compressed as Debian wants them: the command line's made from its own --help,
# the window's kept beside the other packaging files.
find_program(HELP2MAN help2man)
set(man_dir ${CMAKE_INSTALL_MANDIR}/man1)
set(window_page ${CMAKE_CURRENT_BINARY_DIR}/exceldatos.1.gz)
set(pages ${window_page})
add_custom_command(
    OUTPUT ${window_page}
    COMMAND gzip -9nc ${packaging}/exceldatos.1 > ${window_page}
    DEPENDS ${packaging}/exceldatos.1
    VERBATIM)
if(HELP2MAN)
    set(export_page ${CMAKE_CURRENT_BINARY_DIR}/exceldatos-export.1)
    add_custom_command(
        OUTPUT ${export_page}.gz
        COMMAND ${CMAKE_COMMAND} -E env LANG=C LC_ALL=C QT_QPA_PLATFORM=offscreen
                ${HELP2MAN} --no-info --section=1 --source=exceldatos
                "--name=export a database table or query into a spreadsheet workbook"
                --output=${export_page} $<TARGET_FILE:exceldatos_export>
        COMMAND gzip -9nf ${export_page}
        DEPENDS exceldatos_export
        COMMENT "Writing the manual page of exceldatos-export"
        VERBATIM)
    list(APPEND pages ${export_page}.gz)
else()
    message(STATUS "help2man was not found: the manual page of exceldatos-export is not made")
endif()
add_custom_target(manual_pages ALL DEPENDS ${pages})
install(FILES ${pages} DESTINATION ${man_dir} COMPONENT main)

# What Debian asks of every package's documentation folder.
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(
    OUTPUT ${changelog}
    COMMAND gzip -9nc ${packaging}/changelog > ${changelog}
    DEPENDS ${packaging}/changelog
    VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${changelog})
foreach(component main calc)
    set(package exceldatos)
    if(component STREQUAL "calc")
        set(package exceldatos-calc)
    endif()
    install(FILES ${packaging}/copyright ${changelog}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

# Debian packages of the build: `make deb`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME exceldatos)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT
    "The exceldatos developers <maintainers@users.noreply.c-seed-34ed7f2c.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "export database tables into spreadsheet workbooks")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL main calc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The library's ldconfig run as a trigger, as Debian asks.
set(CPACK_DEBIAN_MAIN_PACKAGE_CONTROL_EXTRA ${packaging}/triggers)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_MAIN_PACKAGE_NAME exceldatos)
set(CPACK_DEBIAN_MAIN_PACKAGE_SECTION misc)
# What the programs load by name, which the libraries' own dependencies do not show: Qt's SQL
# drivers and the fonts the columns are fitted with; Qt's own translations (its dialogs and the
# command line's help in the user's language), without which they stay English.
set(CPACK_DEBIAN_MAIN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, fonts-liberation2")
set(CPACK_DEBIAN_MAIN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_COMPONENT_MAIN_DESCRIPTION
    "exceldatos writes the records of a dBase table, or of a table or query of\n"
    "an SQLite or PostgreSQL database, into a spreadsheet worksheet: a title\n"
    "line, a condition line, a header row and one row per record. It holds a\n"
    "desktop window, the command-line exceldatos-export (.xlsx, .xls and .csv\n"
    "without any spreadsheet program) and libexceldatos, the export component\n"
    "for C++ programs.")
set(CPACK_DEBIAN_CALC_PACKAGE_NAME exceldatos-calc)
set(CPACK_DEBIAN_CALC_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_CALC_PACKAGE_DEPENDS "libreoffice-calc | libreoffice-calc-nogui")
set(CPACK_COMPONENT_CALC_DEPENDS main)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_CALC_DESCRIPTION
    "The LibreOffice Calc provider of exceldatos: with it exceldatos and\n"
    "exceldatos-export export into a running or newly started LibreOffice Calc\n"
    "(--spreadsheet calc). It is loaded only when it is asked for.")
include(CPack)
