# Installing the program the way Linux desktops expect (menu entry, software
# centre data, icons, manual page, licence), and the Debian package made from
# the same install rules. Nothing installed here is read by the program: its
# pictures are embedded, so it runs from any prefix.

# The program goes to CMAKE_INSTALL_BINDIR, games by default (set at the top,
# before Qt's packages include GNUInstallDirs).
include(GNUInstallDirs)

# One id for the desktop entry, the metainfo, the icons and the windows (the
# Qt layer tells the toolkit the same name): the reverse of example.org, a
# domain reserved for examples that no one can register, so no other program
# can rightfully have it; its top-level domain is a real one, which AppStream
# wants of a reverse-DNS id.
set(ZORNEX_APP_ID org.example.zornex)
set(ZORNEX_PACKAGE_VERSION ${ZORNEX_VERSION_TEXT})
# The files that name the release say the same.
foreach(_file changelog zornex.6 ${ZORNEX_APP_ID}.metainfo.xml)
  file(READ ${CMAKE_CURRENT_LIST_DIR}/${_file} _text)
  string(FIND "${_text}" "${ZORNEX_PACKAGE_VERSION}" _at)
  if(_at LESS 0)
    message(FATAL_ERROR "dist/linux/${_file} does not name the version ${ZORNEX_PACKAGE_VERSION} (project() in CMakeLists.txt)")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${_file})
endforeach()
set(_dist ${CMAKE_CURRENT_LIST_DIR})
set(_out ${CMAKE_BINARY_DIR}/dist)

find_program(ZORNEX_GZIP gzip REQUIRED)

# Manual page and changelog go compressed, without a time stamp, so that the
# package is the same bytes on every build.
add_custom_command(OUTPUT ${_out}/zornex.6.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${_dist}/zornex.6 ${_out}/zornex.6
  COMMAND ${ZORNEX_GZIP} -9nf ${_out}/zornex.6
  DEPENDS ${_dist}/zornex.6 VERBATIM)
add_custom_command(OUTPUT ${_out}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${_dist}/changelog ${_out}/changelog
  COMMAND ${ZORNEX_GZIP} -9nf ${_out}/changelog
  DEPENDS ${_dist}/changelog VERBATIM)
add_custom_target(zornex_dist ALL DEPENDS ${_out}/zornex.6.gz ${_out}/changelog.gz)
# What installing takes besides the program comes with it: a build of the
# program alone (scripts/run's) can be installed.
add_dependencies(zornex zornex_dist)

# The Debian copyright file carries the licence's own text, indented the way
# its format wants (an empty line becomes " .").
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE _license_lines)
set(ZORNEX_LICENSE_TEXT "")
foreach(line IN LISTS _license_lines)
  if(line STREQUAL "")
    string(APPEND ZORNEX_LICENSE_TEXT " .\n")
  else()
    string(APPEND ZORNEX_LICENSE_TEXT " ${line}\n")
  endif()
endforeach()
string(STRIP "${ZORNEX_LICENSE_TEXT}" _stripped)
set(ZORNEX_LICENSE_TEXT " ${_stripped}")
configure_file(${_dist}/copyright.in ${_out}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# Every folder the rules below install into. An install notes which of them,
# and of the folders above them, it had to make (install_folders.txt, beside
# CMake's install_manifest.txt), so that the removal takes those away again
# and no other: cmake -P build/uninstall.cmake. An install that puts a file
# anywhere else stops and says so.
set(_icon_sizes 16 24 32 48 64 128 256)
set(_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(ZORNEX_INSTALL_FOLDERS ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/applications
  ${CMAKE_INSTALL_DATADIR}/metainfo ${_icons}/scalable/apps ${CMAKE_INSTALL_MANDIR}/man6 ${CMAKE_INSTALL_DOCDIR})
foreach(size IN LISTS _icon_sizes)
  list(APPEND ZORNEX_INSTALL_FOLDERS ${_icons}/${size}x${size}/apps)
endforeach()
install(CODE "
  set(_made)
  foreach(_folder ${ZORNEX_INSTALL_FOLDERS})
    if(NOT IS_ABSOLUTE \"\${_folder}\")
      set(_folder \"\${CMAKE_INSTALL_PREFIX}/\${_folder}\")
    endif()
    # Noted as install_manifest.txt notes files: without DESTDIR.
    while(NOT EXISTS \"\$ENV{DESTDIR}\${_folder}\")
      list(APPEND _made \"\${_folder}\")
      get_filename_component(_above \"\${_folder}\" DIRECTORY)
      if(_above STREQUAL _folder)
        break()
      endif()
      set(_folder \"\${_above}\")
    endwhile()
  endforeach()
  # Added to what an install into the same place before has noted: a second
  # install finds the folders there, and they are still the first one's.
  foreach(_folder IN LISTS _made)
    file(APPEND \"${CMAKE_BINARY_DIR}/install_folders.txt\" \"\${_folder}\\n\")
  endforeach()
")
install(TARGETS zornex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Where the program went is known only at install time (cmake --install
# --prefix, or the package's /usr). A stripped install (the package's, or
# cmake --install --strip) also drops the compiler's notes, as Debian's own
# packages do. The desktop entry names the installed program by its full path.
install(CODE "
  set(_bindir \"${CMAKE_INSTALL_BINDIR}\")
  if(NOT IS_ABSOLUTE \"\${_bindir}\")
    set(_bindir \"\${CMAKE_INSTALL_PREFIX}/\${_bindir}\")
  endif()
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${_bindir}/zornex\" COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(READ \"${_dist}/${ZORNEX_APP_ID}.desktop.in\" _entry)
  string(REPLACE \"@ZORNEX_EXEC@\" \"\${_bindir}/zornex\" _entry \"\${_entry}\")
  file(WRITE \"${_out}/install/${ZORNEX_APP_ID}.desktop\" \"\${_entry}\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
    TYPE FILE FILES \"${_out}/install/${ZORNEX_APP_ID}.desktop\")
")
install(FILES ${_dist}/${ZORNEX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS _icon_sizes)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icon-${size}.png
    DESTINATION ${_icons}/${size}x${size}/apps RENAME ${ZORNEX_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.svg DESTINATION ${_icons}/scalable/apps RENAME ${ZORNEX_APP_ID}.svg)
install(FILES ${_out}/zornex.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${_out}/copyright ${_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(CODE "
  set(_folders)
  foreach(_folder ${ZORNEX_INSTALL_FOLDERS})
    if(NOT IS_ABSOLUTE \"\${_folder}\")
      set(_folder \"\${CMAKE_INSTALL_PREFIX}/\${_folder}\")
    endif()
    list(APPEND _folders \"\${_folder}\")
  endforeach()
  # The list has each file as installed, in DESTDIR or not (CPack's).
  string(LENGTH \"\$ENV{DESTDIR}\" _staged)
  foreach(_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    if(_staged GREATER 0)
      string(FIND \"\${_file}\" \"\$ENV{DESTDIR}\" _where)
      if(_where EQUAL 0)
        string(SUBSTRING \"\${_file}\" \${_staged} -1 _file)
      endif()
    endif()
    get_filename_component(_in \"\${_file}\" DIRECTORY)
    list(FIND _folders \"\${_in}\" _at)
    if(_at LESS 0)
      message(FATAL_ERROR \"\${_file} lies outside ZORNEX_INSTALL_FOLDERS (dist/linux/install.cmake): its removal would leave its folder\")
    endif()
  endforeach()
")
configure_file(${_dist}/uninstall.cmake.in ${CMAKE_BINARY_DIR}/uninstall.cmake @ONLY)
# The lintian overrides are the package's alone (cmake --install into a
# prefix leaves them out): added to the package's files once CPack has
# installed them, where every file's time is also set to the last commit's.
configure_file(${_dist}/package.cmake.in ${_out}/package.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${_out}/package.cmake)

# The Debian package: bash scripts/package (which also sets Debian's
# hardening flags). The package's version is the program's own (project()).
set(CPACK_GENERATOR DEB)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME zornex)
set(CPACK_PACKAGE_VERSION ${ZORNEX_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "The Zornex developers <zornex@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The clip art is read by Qt's SVG image plugin, loaded when first drawn, so
# dpkg-shlibdeps does not see it in the program's libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# The classic dialog faces, and the bell the beep plays through libcanberra
# ("bell-window-system", found as the theme's bell).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, sound-theme-freedesktop")
# Qt's Wayland plugin, for a Wayland desktop without an X server beside it
# (where there is one, the windows open on X11, at their designed places).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "harmless prank that pretends to format the hard disk")
# CPack puts the summary above this, as the Description's first line.
set(CPACK_PACKAGE_DESCRIPTION "Zornex poses as a utility for formatting the hard disk: small grey dialogs,
an EXIT button that runs from the mouse, escalating warnings and beeps,
progress bars that lead nowhere, a credits roll and a few fake tools. Its
texts are in Russian and contain strong profanity.
.
It only ever shows windows and message boxes and rings the bell: it reads
and writes no disk, file, setting or network. The window manager's close
command ends it, and so does the button \"Закрыть\" on its opening picture.")
include(CPack)
