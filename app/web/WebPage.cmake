# The browser build's page: the game as ferrolune.js + .wasm with its assets preloaded into
# ferrolune.data, beside index.html, the page script, the manifest and the service worker.
set(FERROLUNE_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(ferrolune web/WebMain.cpp)
target_compile_options(ferrolune PRIVATE ${FERROLUNE_WARNINGS} -Wno-dollar-in-identifier-extension)
target_link_libraries(ferrolune PRIVATE game_app)
target_link_options(ferrolune PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--exclude-file=*.xcf")
set_target_properties(ferrolune PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FERROLUNE_SITE} SUFFIX ".js")
# The assets are read at link time: a changed asset must relink.
file(GLOB_RECURSE _web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET ferrolune APPEND PROPERTY LINK_DEPENDS ${_web_assets})
foreach(page index.html shell.js manifest.webmanifest sw.js icon.svg)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/${page} ${FERROLUNE_SITE}/${page} COPYONLY)
endforeach()
# The privacy page opens beside the game's page.
configure_file(${CMAKE_SOURCE_DIR}/assets/StreamingAssets/Privacy.html ${FERROLUNE_SITE}/Privacy.html COPYONLY)
