# Installing and packaging. Linux: the program, a menu entry with its launcher, AppStream metainfo
# and the icon, packed as a .deb. Windows: the exe with a sample command.bat and a read-me, packed
# as a zip. `cmake --build <dir> --target dist` leaves the package and its SHA-256 sums in <dir>/dist.

# One id names the menu entry, the metainfo and the icon: the desktop finds each by it.
set(KORVO_APP_ID io.github.korvo_settings)
set(KORVO_PACKAGE_MAINTAINER "korvo_settings maintainers <maintainers@korvo-settings.invalid>"
  CACHE STRING "Maintainer named in the .deb")

set(CPACK_PACKAGE_NAME korvo_settings)
set(CPACK_PACKAGE_VENDOR "korvo_settings")
set(CPACK_PACKAGE_CONTACT "${KORVO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graphics settings for the game Korvo")
# The extended description of the .deb: lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "A small window for players of Korvo: pick shadows, grass, textures, water,\n\
vertical sync and the DirectX version, press Save, and the program writes the\n\
game's complete graphics settings file settings.xml into the folder it was\n\
started from, then opens command.bat from there. From the menu it starts in\n\
~/korvo_settings. The interface is in Russian.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # One folder in the zip, named after it, with the three files a player needs.
  install(TARGETS korvo_settings RUNTIME DESTINATION .)
  install(FILES packaging/windows/command.bat packaging/windows/README.txt DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME korvo_settings-${PROJECT_VERSION}-win64)
  set(korvo_package ${CPACK_PACKAGE_FILE_NAME}.zip)
  # The sums cover the exe too, so a player can check it after unpacking.
  set(korvo_summed korvo_settings.exe ${korvo_package})
  # The exe beside the zip is the one in it: unpacked, since cpack strips what it packs.
  set(korvo_copy_exe
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/dist
      ${CMAKE_COMMAND} -E tar xf ${korvo_package}
    COMMAND ${CMAKE_COMMAND} -E rename
      ${CMAKE_BINARY_DIR}/dist/${CPACK_PACKAGE_FILE_NAME}/korvo_settings.exe
      ${CMAKE_BINARY_DIR}/dist/korvo_settings.exe
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/dist/${CPACK_PACKAGE_FILE_NAME})
else()
  include(GNUInstallDirs)
  install(TARGETS korvo_settings RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(PROGRAMS packaging/linux/korvo_settings-launcher DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES packaging/linux/${KORVO_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES packaging/linux/${KORVO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES resources/icon.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps RENAME ${KORVO_APP_ID}.png)

  set(CPACK_GENERATOR DEB)
  # Debian package names allow no underscore.
  set(CPACK_DEBIAN_PACKAGE_NAME korvo-settings)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVO_PACKAGE_MAINTAINER}")
  # dpkg-shlibdeps finds the libraries the program links (Qt, libstdc++, libc). Qt loads its
  # platform plugin at run time, which no linker records: without qt6-qpa-plugins the window
  # cannot open. xdg-open is what starts command.bat after a save.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE korvo_arch
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(korvo_package ${CPACK_DEBIAN_PACKAGE_NAME}_${PROJECT_VERSION}_${korvo_arch}.deb)
  set(korvo_summed ${korvo_package})
endif()

include(CPack)

set(korvo_dist ${CMAKE_BINARY_DIR}/dist)
add_custom_target(dist
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${korvo_dist}
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
    -B ${CMAKE_BINARY_DIR}/cpack
  COMMAND ${CMAKE_COMMAND} -E make_directory ${korvo_dist}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/cpack/${korvo_package} ${korvo_dist}
  ${korvo_copy_exe}
  COMMAND ${CMAKE_COMMAND} -D DIR=${korvo_dist} -D "FILES=${korvo_summed}"
    -P ${CMAKE_CURRENT_LIST_DIR}/sha256sums.cmake
  DEPENDS korvo_settings
  COMMENT "Packing ${korvo_package} into ${korvo_dist}"
  VERBATIM)
