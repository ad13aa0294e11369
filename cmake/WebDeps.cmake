# The browser build's libraries: static archives built by `scripts/web setup` from Debian's
# source packages into OREFALL_WEB_DEPS, as the same imported targets the native build finds.
# (Emscripten's own ports download at build time, and its cache's SDL2 config points at them.)

set(OREFALL_WEB_DEPS "" CACHE PATH "Prefix of the browser build's libraries (scripts/web setup)")
if(NOT EXISTS "${OREFALL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in '${OREFALL_WEB_DEPS}': run ./scripts/web setup")
endif()

function(orefall_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${OREFALL_WEB_DEPS}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${OREFALL_WEB_DEPS}/include"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

orefall_web_library(ZLIB::ZLIB libz.a)
orefall_web_library(orefall_web_brotlidec libbrotlidec.a)
orefall_web_library(orefall_web_freetype libfreetype.a orefall_web_brotlidec)
orefall_web_library(SDL2::SDL2 libSDL2.a)
set_property(TARGET SDL2::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${OREFALL_WEB_DEPS}/include/SDL2")
orefall_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 orefall_web_freetype)
orefall_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
orefall_web_library(box2d::box2d libbox2d.a)
orefall_web_library(SQLite::SQLite3 libsqlite3.a)

# Header-only here: fmt and spdlog compile into the game.
foreach(target nlohmann_json::nlohmann_json fmt::fmt spdlog::spdlog CLI11::CLI11 Threads::Threads FastFloat::fast_float)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${OREFALL_WEB_DEPS}/include")
endforeach()
set_property(TARGET fmt::fmt PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)

# The code throws at its load boundaries: WebAssembly's own exceptions cost nothing until one is
# thrown (Emscripten's JavaScript ones wrap every call that may throw). The whole program is
# optimised at link time; -O2 runs the seeded hour as fast as -O3 here (within the bench's
# noise) and downloads 55 KiB less. Bulk memory, non-trapping float-to-int and SIMD are in
# Chrome and Firefox since 2021 and in Safari since 16.4.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(OREFALL_WEB_FLAGS -fwasm-exceptions -flto -mbulk-memory -mnontrapping-fptoint -msimd128)
add_compile_options(${OREFALL_WEB_FLAGS})
add_link_options(${OREFALL_WEB_FLAGS})
