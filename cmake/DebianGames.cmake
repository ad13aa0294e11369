# CPack runs this on the package's staged files. Debian keeps games in /usr/games rather than
# /usr/bin; the game looks for ../share/orefall from its own folder, so it finds its files there
# too. The binary is stripped as Debian's own tools strip it (symbols, the compiler's comment).
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(EXISTS ${root}/bin/orefall)
  file(MAKE_DIRECTORY ${root}/games)
  file(RENAME ${root}/bin/orefall ${root}/games/orefall)
  file(GLOB left ${root}/bin/*)
  if(NOT left)
    file(REMOVE_RECURSE ${root}/bin)
  endif()
endif()
find_program(STRIP strip REQUIRED)
execute_process(COMMAND ${STRIP} --remove-section=.comment --remove-section=.note --strip-unneeded
                        ${root}/games/orefall COMMAND_ERROR_IS_FATAL ANY)
