# Copies SRC to DST when SRC exists; the game falls back to DejaVu without it.
if(EXISTS "${SRC}")
  file(COPY_FILE "${SRC}" "${DST}" ONLY_IF_DIFFERENT)
else()
  message(WARNING "Font not found at ${SRC}; run scripts/setup")
endif()
