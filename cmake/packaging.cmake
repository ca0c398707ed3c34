# Installing on Linux, and the Debian package made from the same rules.
#
# The program keeps to one folder of its own, /opt/korvex-remote: the executable, the catalogue
# it reads from beside itself, and its icon. The package ships the catalogue as a sample,
# lista.dat.sample, which its maintainer scripts put in place as lista.dat only where there is
# none: the catalogue is the user's to change or replace, and no upgrade may take it. A link in
# bin starts it from a terminal (the program resolves the link, so catalogue and application
# title still come from the real executable). The launcher entry, the metainfo and the themed
# icons go where desktops look for them, under the install prefix: /usr in the package.
#
#   cmake --install build --prefix /usr          the files themselves (copy the sample to
#                                                lista.dat to use the program from them)
#   bash scripts/package.sh                      korvex-remote_<version>_amd64.deb
if(WIN32)
    return()
endif()

include(GNUInstallDirs)

add_subdirectory(packaging/icons)
target_link_libraries(remote PRIVATE window_icon)

set(KORVEX_REMOTE_FOLDER /opt/korvex-remote
    CACHE PATH "Folder of the installed program, its catalogue and its icon")
set(app_id ro.pellandor.KorvexRemote)
set(linux_files ${PROJECT_SOURCE_DIR}/packaging/linux)
set(staged ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS remote DESTINATION ${KORVEX_REMOTE_FOLDER})
install(FILES data/lista.dat DESTINATION ${KORVEX_REMOTE_FOLDER} RENAME lista.dat.sample)
install(FILES ${ICON_SVG} DESTINATION ${KORVEX_REMOTE_FOLDER})
file(CREATE_LINK ${KORVEX_REMOTE_FOLDER}/remote ${staged}/korvex-remote SYMBOLIC)
install(FILES ${staged}/korvex-remote DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${linux_files}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${staged}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(png IN LISTS ICON_PNGS)
    get_filename_component(size_folder ${png} DIRECTORY)
    get_filename_component(size ${size_folder} NAME)
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
install(FILES ${ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian's package metadata. The font is the one the fixed form is laid out with (see
# shell/korvexremote.cpp); the shared libraries' packages are found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvex-remote)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find programs in the catalogue of a series of software CDs")
# Debian wants the long description in lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "KORVEX Remote searches the catalogue of a series of software CDs, each CD"
    "named by month and year. Type part of a program's name, pick a name from the"
    "list, and see on which CD it came and what it does; the search can take in"
    "the descriptions too, and the list sorts by name. A sample catalogue comes"
    "with it. The program's own texts are Romanian.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KORVEX Remote developers <korvex-remote@pellandor.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
# No qt6-wayland: the program asks for X first, so a Wayland session runs the window through
# XWayland, framed by the desktop, which keeps its fixed size.
# The maintainer scripts share the catalogue's paths and the move that keeps it whole
# (@CATALOGUE@), and the functions that put it aside (@PUT_ASIDE@) and back (@PUT_BACK@).
foreach(part catalogue put-aside put-back)
    string(TOUPPER ${part} name)
    string(REPLACE - _ name ${name})
    file(READ ${linux_files}/${part}.sh ${name})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${linux_files}/${part}.sh)
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA)
foreach(script preinst postinst prerm postrm)
    configure_file(${linux_files}/${script} ${staged}/${script} @ONLY)
    list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${staged}/${script})
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The program's folder is an absolute path, so the package is staged under DESTDIR (never on
# the build host itself), with the rest under /usr whatever the build's own prefix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# CPack installs after building the preinstall target, which by default builds everything: with
# testing on, every test and benchmark. The package needs only the program and its files
# (scripts/package.sh builds them), so installing builds nothing more.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# What Debian expects of every package beside the program: copyright, a changelog and a manual
# page, the last two compressed without time stamps; and the one lintian finding we mean.
set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
configure_file(${linux_files}/changelog.in ${staged}/changelog @ONLY)
include(${PROJECT_SOURCE_DIR}/cmake/metainfo.cmake)
metainfo_releases(${staged}/changelog METAINFO_RELEASES)
configure_file(${linux_files}/${app_id}.metainfo.xml.in ${staged}/${app_id}.metainfo.xml @ONLY)
configure_file(${linux_files}/korvex-remote.1.in ${staged}/korvex-remote.1 @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${staged}/changelog.gz ${staged}/korvex-remote.1.gz
    COMMAND ${GZIP} -9nkf ${staged}/changelog ${staged}/korvex-remote.1
    DEPENDS ${staged}/changelog ${staged}/korvex-remote.1
    VERBATIM)
add_custom_target(package_documents DEPENDS ${staged}/changelog.gz ${staged}/korvex-remote.1.gz)
add_dependencies(remote package_documents)
install(FILES ${linux_files}/copyright ${staged}/changelog.gz DESTINATION ${doc_folder})
install(FILES ${staged}/korvex-remote.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${linux_files}/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${CPACK_PACKAGE_NAME})

include(CPack)
