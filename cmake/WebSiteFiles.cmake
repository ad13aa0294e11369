# cmake -DSRC=<web folder> -DSITE=<site folder> -DASSETS=<game assets> -P WebSiteFiles.cmake
# Copies the page's files into the site and writes sw.js from web/sw.js: its version is a hash
# of every file of the site, so any change makes a new version and a new cache.

foreach(f index.html orefall-page.js manifest.webmanifest)
  configure_file(${SRC}/${f} ${SITE}/${f} COPYONLY)
endforeach()
file(GLOB icons ${SRC}/icons/*.png)
foreach(f ${icons})
  get_filename_component(name ${f} NAME)
  configure_file(${f} ${SITE}/${name} COPYONLY)
endforeach()

# The privacy pages, which the game opens as pages of the site.
file(REMOVE_RECURSE ${SITE}/privacy)
file(COPY ${ASSETS}/privacy DESTINATION ${SITE})

file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(hashes "")
set(list "")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes "${f} ${h}\n")
  string(APPEND list "  './${f}',\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${SRC}/sw.js sw)
string(REPLACE "@VERSION@" "${version}" sw "${sw}")
string(REPLACE "  @FILES@\n" "${list}" sw "${sw}")
file(WRITE ${SITE}/sw.js "${sw}")
