# Installing and packaging. Linux: the program, a menu entry with its launcher, AppStream metainfo,
# the icon, manual pages, the copyright file and the changelog, packed as a .deb. Windows: the exe
# with a sample command.bat, a read-me and the licence, packed as a zip.
# `cmake --build <dir> --target dist` leaves the package and its SHA-256 sums in <dir>/dist; the
# packing itself is packaging/pack.sh, which makes the same bytes from the same commit.

# One id names the menu entry, the metainfo and the icon: the desktop finds each by it.
set(KORVO_APP_ID io.github.korvo_settings)
set(KORVO_PACKAGE_MAINTAINER "korvo_settings maintainers <maintainers@korvo-settings.invalid>"
  CACHE STRING "Maintainer named in the .deb")
set(korvo_generated ${CMAKE_BINARY_DIR}/packaging)
set(korvo_dist ${CMAKE_BINARY_DIR}/dist)

if(WIN32)
  # One folder in the zip, named after it, with the files a player needs.
  install(TARGETS korvo_settings RUNTIME DESTINATION .)
  install(FILES packaging/windows/command.bat packaging/windows/README.txt DESTINATION .)
  # The licence travels with the program, with the CR LF line ends Notepad expects.
  configure_file(LICENSE ${korvo_generated}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${korvo_generated}/LICENSE.txt DESTINATION .)

  set(korvo_package korvo_settings-${PROJECT_VERSION}-win64)
  set(korvo_pack zip ${korvo_package})
  # The sums cover the exe too, so a player can check it after unpacking.
  set(korvo_summed korvo_settings.exe ${korvo_package}.zip)
else()
  include(GNUInstallDirs)
  # Debian package names allow no underscore; the documentation folder carries the package's name.
  set(korvo_deb_name korvo-settings)
  set(korvo_docdir ${CMAKE_INSTALL_DATADIR}/doc/${korvo_deb_name})

  install(TARGETS korvo_settings korvo_settings-launcher RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES packaging/linux/${KORVO_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES resources/icon.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps RENAME ${KORVO_APP_ID}.png)

  # The release history makes the changelog and the metainfo's <releases>.
  korvo_write_releases(${korvo_deb_name} "${KORVO_PACKAGE_MAINTAINER}"
    ${korvo_generated}/changelog KORVO_RELEASES_XML)
  configure_file(packaging/linux/${KORVO_APP_ID}.metainfo.xml.in
    ${korvo_generated}/${KORVO_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${korvo_generated}/${KORVO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The copyright file in Debian's machine-readable format, around the licence text of LICENSE
  # (each line indented by one blank, an empty line written as " .").
  file(READ LICENSE korvo_license)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${korvo_license}")
  set(KORVO_COPYRIGHT "${CMAKE_MATCH_1}")
  string(FIND "${korvo_license}" "Permission is hereby granted" korvo_start)
  if(KORVO_COPYRIGHT STREQUAL "" OR korvo_start LESS 0)
    message(FATAL_ERROR "LICENSE: no copyright line or no licence text")
  endif()
  string(SUBSTRING "${korvo_license}" ${korvo_start} -1 korvo_license)
  string(STRIP "${korvo_license}" korvo_license)
  string(REGEX REPLACE "\n\n" "\n.\n" korvo_license "${korvo_license}")
  string(REGEX REPLACE "\n" "\n " korvo_license " ${korvo_license}")
  set(KORVO_LICENSE_TEXT "${korvo_license}")
  configure_file(packaging/linux/copyright.in ${korvo_generated}/copyright @ONLY)
  install(FILES ${korvo_generated}/copyright DESTINATION ${korvo_docdir})

  # Compressed as Debian wants them, with no name or time in the gzip header.
  set(korvo_compressed "")
  function(korvo_gzip source output)
    add_custom_command(OUTPUT ${output}.gz
      COMMAND gzip -9nkf ${output}
      DEPENDS ${source} ${output}
      VERBATIM)
    list(APPEND korvo_compressed ${output}.gz)
    set(korvo_compressed ${korvo_compressed} PARENT_SCOPE)
  endfunction()
  korvo_gzip(${KORVO_CHANGELOG} ${korvo_generated}/changelog)
  install(FILES ${korvo_generated}/changelog.gz DESTINATION ${korvo_docdir})
  # The players' guides, English and Russian, beside the changelog.
  foreach(guide README.md README.ru.md)
    configure_file(${guide} ${korvo_generated}/doc/${guide} COPYONLY)
    korvo_gzip(${guide} ${korvo_generated}/doc/${guide})
    install(FILES ${korvo_generated}/doc/${guide}.gz DESTINATION ${korvo_docdir})
  endforeach()
  # The manual pages, English and Russian, with the version and date of the newest release.
  foreach(page korvo_settings korvo_settings-launcher)
    foreach(lang en ru)
      if(lang STREQUAL en)
        set(dir man1)
        set(source packaging/linux/man/${page}.1.in)
      else()
        set(dir ${lang}/man1)
        set(source packaging/linux/man/${lang}/${page}.1.in)
      endif()
      configure_file(${source} ${korvo_generated}/man/${dir}/${page}.1 @ONLY)
      korvo_gzip(${source} ${korvo_generated}/man/${dir}/${page}.1)
      install(FILES ${korvo_generated}/man/${dir}/${page}.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/${dir})
    endforeach()
  endforeach()
  add_custom_target(korvo_docs ALL DEPENDS ${korvo_compressed})

  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE KORVO_DEB_ARCH
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  configure_file(packaging/linux/control.in ${korvo_generated}/control @ONLY)
  set(korvo_package ${korvo_deb_name}_${PROJECT_VERSION}_${KORVO_DEB_ARCH})
  set(korvo_pack deb ${korvo_package} ${korvo_generated}/control)
  set(korvo_summed ${korvo_package}.deb)
endif()

add_custom_target(dist
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${korvo_dist}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${korvo_dist}
  COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
    bash ${PROJECT_SOURCE_DIR}/packaging/pack.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
    ${korvo_dist} ${KORVO_RELEASE_DATE} ${korvo_pack}
  COMMAND ${CMAKE_COMMAND} -D DIR=${korvo_dist} -D "FILES=${korvo_summed}"
    -P ${CMAKE_CURRENT_LIST_DIR}/sha256sums.cmake
  COMMENT "Packing ${korvo_package} into ${korvo_dist}"
  VERBATIM)
add_dependencies(dist korvo_settings)
if(TARGET korvo_settings-launcher)
  add_dependencies(dist korvo_settings-launcher)
endif()
if(TARGET korvo_docs)
  add_dependencies(dist korvo_docs)
endif()
