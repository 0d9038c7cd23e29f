# The browser build (emscripten): the libraries come from the prefix that
# scripts/web.sh builds from Debian's sources; the header-only ones are copies of
# their -dev packages' headers in that prefix.
set(EGGSTORM_WEB_PREFIX "$ENV{EGGSTORM_WEB_PREFIX}" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${EGGSTORM_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in '${EGGSTORM_WEB_PREFIX}': build with scripts/web.sh")
endif()
set(P "${EGGSTORM_WEB_PREFIX}")

# An imported target: link `libs` (a list), compile with `defs`.
function(eggstorm_web_lib target libs defs)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${P}/include" "${P}/include/SDL2")
  set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES "${libs}")
  set_property(TARGET ${target} PROPERTY INTERFACE_COMPILE_DEFINITIONS "${defs}")
endfunction()

eggstorm_web_lib(box2d::box2d "${P}/lib/libbox2d.a" "")
eggstorm_web_lib(SQLite::SQLite3 "${P}/lib/libsqlite3.a" "")
eggstorm_web_lib(nlohmann_json::nlohmann_json "" "")
eggstorm_web_lib(CLI11::CLI11 "" "")
eggstorm_web_lib(spdlog::spdlog "" "SPDLOG_FMT_EXTERNAL;FMT_HEADER_ONLY")
eggstorm_web_lib(
  PkgConfig::SDL2
  "${P}/lib/libSDL2_ttf.a;${P}/lib/libSDL2_mixer.a;${P}/lib/libSDL2_image.a;${P}/lib/libfreetype.a;${P}/lib/libSDL2.a"
  "")

add_compile_options(-fwasm-exceptions -sSUPPORT_LONGJMP=wasm)
add_link_options(-fwasm-exceptions -sSUPPORT_LONGJMP=wasm)

# The page: the game's .js/.wasm/.data beside the shell page, the manifest, the
# service worker and the icons, all in build/web/.
function(eggstorm_web_app target)
  set(out "${CMAKE_SOURCE_DIR}/build/web")
  set(fonts /usr/share/fonts/truetype/dejavu)  # where the game looks
  # The fonts trimmed to the game's glyphs by scripts/web.sh, else the whole ones.
  set(trimmed "$ENV{EGGSTORM_WEB_FONTS}")
  if(NOT trimmed)
    set(trimmed "${fonts}")
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${out}")
  target_link_options(
    ${target}
    PRIVATE
    -lGL
    -lidbfs.js
    -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -sSTACK_SIZE=2MB
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    # SDL's audio calls these runtime helpers; a list in a file keeps the shell off its dollars
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web-library-funcs.json"
    -O2 # with the binaryen of emscripten's own release, which scripts/web.sh builds
    "-sEXPORTED_FUNCTIONS=['_main','_eggstorm_state_json','_eggstorm_find_json','_eggstorm_reload_packs','_eggstorm_set_covered']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString','callMain','addRunDependency','removeRunDependency']"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--exclude-file *.md" # notes for people, not read by the game
    "SHELL:--preload-file ${trimmed}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${trimmed}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  file(GLOB page CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
  list(APPEND page "${CMAKE_SOURCE_DIR}/assets/icon.svg")
  foreach(f ${page})
    get_filename_component(name "${f}" NAME)
    configure_file("${f}" "${out}/${name}" COPYONLY)
  endforeach()
  # The licences travel with every copy of the page.
  foreach(f LICENSE THIRD-PARTY.md)
    configure_file("${CMAKE_SOURCE_DIR}/${f}" "${out}/${f}" COPYONLY)
  endforeach()
  configure_file("${CMAKE_SOURCE_DIR}/assets/LICENSE" "${out}/LICENSE-assets" COPYONLY)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page} "${trimmed}/DejaVuSans.ttf"
                                                             "${trimmed}/DejaVuSans-Bold.ttf")
endfunction()
