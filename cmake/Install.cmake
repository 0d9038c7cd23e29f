# What `cmake --install` puts under the prefix (GNU layout): the binary, the data in
# share/eggstorm (found from the binary as ../share/eggstorm), the desktop entry, the AppStream
# metadata, the icons rendered from assets/icon.svg, the man page and the documents. The Debian
# package (scripts/package.sh) is made from the same rules.
include(GNUInstallDirs)

set(EGGSTORM_APP_ID "org.eggstorm.Eggstorm")
set(EGGSTORM_SUMMARY "Vertical arcade shooter: steer the ship, shoot the chickens, beat the bosses")
set(pkg "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${pkg}")

# The releases of CHANGELOG.md ("## [x.y.z] - date"), newest first, for the metainfo.
file(STRINGS "${CMAKE_SOURCE_DIR}/CHANGELOG.md" headings REGEX "^## \\[[0-9]+\\.[0-9]+\\.[0-9]+\\] - ")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/CHANGELOG.md")
set(EGGSTORM_RELEASES "")
foreach(h IN LISTS headings)
  string(REGEX REPLACE "^## \\[([^]]+)\\] - ([0-9-]+).*" "\\1;\\2" parts "${h}")
  list(GET parts 0 version)
  list(GET parts 1 date)
  string(APPEND EGGSTORM_RELEASES "    <release version=\"${version}\" date=\"${date}\"/>\n")
endforeach()
if(NOT headings MATCHES "\\[${PROJECT_VERSION}\\]")
  message(FATAL_ERROR "CHANGELOG.md has no entry for the release ${PROJECT_VERSION} of VERSION")
endif()
configure_file(packaging/eggstorm.desktop.in "${pkg}/${EGGSTORM_APP_ID}.desktop" @ONLY)
configure_file(packaging/eggstorm.metainfo.xml.in "${pkg}/${EGGSTORM_APP_ID}.metainfo.xml" @ONLY)

target_compile_definitions(eggstorm PRIVATE EGGSTORM_APP_ID="${EGGSTORM_APP_ID}")
# Components: "program", "data" and "docs" make `cmake --install`; the package takes "data" with
# "debprogram" and "debdocs" instead (Debian's places and forms), which a plain install skips.
install(TARGETS eggstorm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
# Debian keeps games in /usr/games; the data is still found as ../share/eggstorm.
install(TARGETS eggstorm RUNTIME DESTINATION games COMPONENT debprogram EXCLUDE_FROM_ALL)
# The data; its licence goes with the documents.
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/eggstorm COMPONENT data PATTERN LICENSE EXCLUDE)
install(FILES "${pkg}/${EGGSTORM_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT data)
install(FILES "${pkg}/${EGGSTORM_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT data)

# Icons rendered from the game's own art at build time.
set(icons "")
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  foreach(size 16 24 32 48 64 128 256 512)
    set(png "${pkg}/icons/${size}x${size}/${EGGSTORM_APP_ID}.png")
    add_custom_command(OUTPUT "${png}" COMMAND ${CMAKE_COMMAND} -E make_directory "${pkg}/icons/${size}x${size}"
                       COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} "${CMAKE_SOURCE_DIR}/assets/icon.svg" -o "${png}"
                       DEPENDS "${CMAKE_SOURCE_DIR}/assets/icon.svg" VERBATIM)
    list(APPEND icons "${png}")
    install(FILES "${png}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT data)
  endforeach()
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: the PNG icons are not made or installed")
endif()
install(FILES assets/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${EGGSTORM_APP_ID}.svg COMPONENT data)

# The man page, from --help (help2man), with the environment and files added.
set(man "")
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man "${pkg}/eggstorm.6")
  add_custom_command(
    OUTPUT "${man}"
    COMMAND ${HELP2MAN} --no-info --section=6 "--name=a vertical arcade shooter"
            --include=${CMAKE_SOURCE_DIR}/packaging/eggstorm.h2m --output=${man} $<TARGET_FILE:eggstorm>
    COMMAND gzip -9nkf "${man}"
    DEPENDS eggstorm "${CMAKE_SOURCE_DIR}/packaging/eggstorm.h2m"
    VERBATIM)
  install(FILES "${man}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT data)
else()
  message(WARNING "help2man not found: the man page is not made or installed")
endif()

# The documents, and the licences that travel with every copy.
set(docs README.md LICENSE THIRD-PARTY.md CHANGELOG.md)
install(FILES ${docs} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT docs)
install(FILES assets/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME LICENSE-assets COMPONENT docs)
# Debian's way: compressed, the copyright file plain, the changelog in Debian's form.
# Dated as the release in CHANGELOG.md, so the same release always packs the same changelog.
file(STRINGS "${CMAKE_SOURCE_DIR}/CHANGELOG.md" release_line REGEX "^## \\[${PROJECT_VERSION}\\] - ")
string(REGEX MATCH "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]" release_date "${release_line}")
set(stamp "")
if(release_date)
  execute_process(COMMAND date -u -R -d "${release_date} 12:00:00" OUTPUT_VARIABLE stamp
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT stamp)
  message(WARNING "CHANGELOG.md has no dated entry for ${PROJECT_VERSION}; the package's changelog is dated now")
  string(TIMESTAMP stamp "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
string(CONCAT changelog "eggstorm (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
              "  * Release ${PROJECT_VERSION}: see CHANGELOG.md.gz.\n\n"
              " -- The Eggstorm developers <eggstorm@users.noreply.github.com>  ${stamp}\n")
file(CONFIGURE OUTPUT "${pkg}/changelog" CONTENT "${changelog}")
set(doc_files "")
foreach(f IN LISTS docs ITEMS assets/LICENSE changelog)
  get_filename_component(name "${f}" NAME)
  set(src "${CMAKE_SOURCE_DIR}/${f}")
  if(f STREQUAL "assets/LICENSE")
    set(name LICENSE-assets)
  elseif(f STREQUAL "changelog")
    set(src "${pkg}/changelog")
  endif()
  add_custom_command(OUTPUT "${pkg}/doc/${name}.gz" COMMAND ${CMAKE_COMMAND} -E make_directory "${pkg}/doc"
                     COMMAND sh -c "gzip -9n < \"${src}\" > \"${pkg}/doc/${name}.gz\"" DEPENDS "${src}" VERBATIM)
  list(APPEND doc_files "${pkg}/doc/${name}.gz")
endforeach()
install(FILES ${doc_files} packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debdocs
        EXCLUDE_FROM_ALL)
add_custom_target(eggstorm_install_files ALL DEPENDS ${icons} ${man} ${doc_files})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME eggstorm)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Eggstorm developers")
set(CPACK_PACKAGE_CONTACT "The Eggstorm developers <eggstorm@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vertical arcade shooter with chickens and bosses")
set(CPACK_PACKAGE_DESCRIPTION "Eggstorm is a 2D vertical arcade shooter made for phones held upright and
playable on the desktop. Drag the ship along the bottom of the screen: it
fires upward on its own, and the game runs in slow motion while you are not
steering. Classic levels on a map with a shop and upgrades, six bosses with
bullet patterns, and an endless mode.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL data debprogram debdocs)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_NAME eggstorm)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
