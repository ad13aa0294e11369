# The browser build's static site: the game as orefall.js + .wasm + .data (the assets), the page,
# its glue, the service worker, the manifest and the icons, all in ${CMAKE_BINARY_DIR}/site.

set(OREFALL_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set_target_properties(orefall PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${OREFALL_SITE_DIR})

# SDL's audio calls these JavaScript helpers, which Emscripten's own SDL port would pull in. A
# response file: a `$` on the command line does not survive CMake and Ninja.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")

target_link_options(orefall PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  # The page mounts the save folder and reads it back from IndexedDB before main() runs.
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,ccall]
  -sEXPORTED_FUNCTIONS=[_main]
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json
  -lidbfs.js
  -lGL
  # Nothing after main() returns tears the game down: the browser calls its frames.
  -sEXIT_RUNTIME=0
  --preload-file ${CMAKE_BINARY_DIR}/assets@/assets
  --exclude-file *README.md)
set_property(TARGET orefall APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/web-library-funcs.json)

# The page, its script, the manifest and icons beside the game, then the service worker with
# the version (a hash of every file) and the list of files it keeps for offline play.
file(GLOB OREFALL_WEB_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
     ${CMAKE_SOURCE_DIR}/web/*.webmanifest ${CMAKE_SOURCE_DIR}/web/icons/*.png)
file(GLOB_RECURSE OREFALL_PRIVACY_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/privacy/*.html)
add_custom_command(OUTPUT ${OREFALL_SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/web -DSITE=${OREFALL_SITE_DIR}
          -DASSETS=${CMAKE_SOURCE_DIR}/assets
          -P ${CMAKE_SOURCE_DIR}/cmake/WebSiteFiles.cmake
  DEPENDS orefall ${OREFALL_WEB_FILES} ${OREFALL_PRIVACY_PAGES} ${CMAKE_SOURCE_DIR}/cmake/WebSiteFiles.cmake
  COMMENT "Writing the site's page, manifest and service worker")
add_custom_target(orefall_site ALL DEPENDS ${OREFALL_SITE_DIR}/sw.js)
