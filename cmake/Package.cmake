# The installed game: a standard prefix the game finds its files from (bin/orefall beside
# share/orefall/), its menu entry, icons, AppStream data and manual page, and the Debian package
# CPack makes of it (scripts/package). Included from CMakeLists.txt.

# The icon, drawn from the game's own sprites by the game's own sprite code.
set(OREFALL_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
if(NOT CMAKE_CROSSCOMPILING)
  add_executable(orefall_icon tools/Icon.cpp)
  target_link_libraries(orefall_icon PRIVATE orefall_app)
  file(GLOB OREFALL_SPRITE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sprites/*)
  add_custom_command(OUTPUT ${OREFALL_ICON_DIR}/16x16/apps/orefall.png
    COMMAND orefall_icon ${CMAKE_SOURCE_DIR}/assets/sprites ${OREFALL_ICON_DIR}
    DEPENDS orefall_icon ${OREFALL_SPRITE_FILES}
    COMMENT "Drawing the icon")
  add_custom_target(orefall_icons ALL DEPENDS ${OREFALL_ICON_DIR}/16x16/apps/orefall.png)
endif()

# The package's address and AppStream id: placeholders until the game has a public home.
set(OREFALL_HOMEPAGE "https://orefall.example.org" CACHE STRING "The game's web page (AppStream, package)")
set(OREFALL_APP_ID "org.example.orefall" CACHE STRING "The AppStream id (the homepage's domain, reversed)")

# The changelog's newest entry is the package's version and the AppStream release's date.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog OREFALL_CHANGELOG_TOP LIMIT_COUNT 1)
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog OREFALL_CHANGELOG_SIGNED REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "\\(([^)]+)\\)" _ "${OREFALL_CHANGELOG_TOP}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(WARNING "packaging/changelog starts with version '${CMAKE_MATCH_1}', the project is "
                  "${PROJECT_VERSION}: add an entry for it (scripts/package refuses to package until then)")
endif()
string(REGEX MATCH "([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])" _ "${OREFALL_CHANGELOG_SIGNED}")
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months "${CMAKE_MATCH_2}" _month)
math(EXPR _month "${_month} + 1")
math(EXPR _day "${CMAKE_MATCH_1} + 0")
string(LENGTH "${_month}" _l)
if(_l EQUAL 1)
  set(_month "0${_month}")
endif()
if(_day LESS 10)
  set(_day "0${_day}")
endif()
set(OREFALL_RELEASE_DATE "${CMAKE_MATCH_3}-${_month}-${_day}")

# AppStream's screenshots are the README's pictures, with their captions.
file(STRINGS ${CMAKE_SOURCE_DIR}/README.md _pictures REGEX "^\\| !\\[" LIMIT_COUNT 1)
string(REGEX MATCHALL "!\\[[^]]*\\]\\([^)]*\\)" _pictures "${_pictures}")
set(OREFALL_SCREENSHOTS "")
set(_type " type=\"default\"")
foreach(p ${_pictures})
  string(REGEX MATCH "!\\[([^]]*)\\]\\(([^)]*)\\)" _ "${p}")
  string(APPEND OREFALL_SCREENSHOTS "    <screenshot${_type}>\n      <caption>${CMAKE_MATCH_1}</caption>\n"
                                    "      <image>${OREFALL_HOMEPAGE}/${CMAKE_MATCH_2}</image>\n    </screenshot>\n")
  set(_type "")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/orefall.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${OREFALL_APP_ID}.metainfo.xml @ONLY)

# Debian's changelog and manual page, compressed as Debian ships them (no name or time inside).
set(OREFALL_DOC_DIR ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${OREFALL_DOC_DIR}/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${OREFALL_DOC_DIR}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
set(OREFALL_DOCS ${OREFALL_DOC_DIR}/changelog.gz)
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
  # Made from --help, so it lists the options the game has.
  add_custom_command(OUTPUT ${OREFALL_DOC_DIR}/orefall.6.gz
    COMMAND ${HELP2MAN} -N -s 6 -n "idle mining and merge game" -i ${CMAKE_SOURCE_DIR}/packaging/orefall.h2m
            -o ${OREFALL_DOC_DIR}/orefall.6 $<TARGET_FILE:orefall>
    COMMAND gzip -9nf ${OREFALL_DOC_DIR}/orefall.6
    DEPENDS orefall ${CMAKE_SOURCE_DIR}/packaging/orefall.h2m)
  list(APPEND OREFALL_DOCS ${OREFALL_DOC_DIR}/orefall.6.gz)
  install(FILES ${OREFALL_DOC_DIR}/orefall.6.gz DESTINATION share/man/man6)
else()
  message(STATUS "No help2man: the install has no manual page (scripts/setup package installs it)")
endif()
add_custom_target(orefall_docs ALL DEPENDS ${OREFALL_DOCS})

# The layout: the game looks for its files in ../share/orefall from its own folder, so the
# folders are fixed here rather than taken from GNUInstallDirs.
install(TARGETS orefall RUNTIME DESTINATION bin)
# What the build put beside the binary is what the game reads (the font included).
# The privacy page's catalogues are its translators' sources; the pages made from them ship.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION share/orefall/assets
        PATTERN README.md EXCLUDE PATTERN .gitkeep EXCLUDE REGEX "/lang/privacy$" EXCLUDE)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/report.py DESTINATION share/orefall)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/orefall.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${OREFALL_APP_ID}.metainfo.xml DESTINATION share/metainfo)
if(TARGET orefall_icons)
  # <n>x<n>/apps/orefall.png in every size the icon is drawn in (src/app/AppIcon.h).
  install(DIRECTORY ${OREFALL_ICON_DIR}/ DESTINATION share/icons/hicolor)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${OREFALL_DOC_DIR}/changelog.gz DESTINATION share/doc/orefall)

# The Debian package (scripts/package runs CPack and checks what it made).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orefall)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orefall developers")
set(CPACK_PACKAGE_CONTACT "Orefall Dev <dev@orefall.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle mining and merge game")
# Debian's extended description: lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "Picks drop from a row of pipes and dig through the rock below them. The\n\
ore they knock loose is sold through gates for coins, and coins buy picks\n\
that merge into stronger ones. Levels pay prizes through a roulette, and a\n\
fortune wheel, daily rewards and a brick-breaking mini game stand around\n\
the loop.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${OREFALL_HOMEPAGE})
# The libraries come from what the binary links; the fallback font and the report's
# interpreter are read at run time, the plots only when matplotlib is there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, python3")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3-matplotlib")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianGames.cmake)
include(CPack)
