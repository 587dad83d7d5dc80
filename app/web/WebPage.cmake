# The browser build's page: the game as ferrolune.js + .wasm with its assets preloaded into
# ferrolune.data, beside index.html, the page script, the manifest and the service worker.
set(FERROLUNE_SITE ${CMAKE_BINARY_DIR}/site)
set(FERROLUNE_WEB_ASSETS ${CMAKE_BINARY_DIR}/assets-web)
add_executable(ferrolune web/WebMain.cpp)
target_compile_options(ferrolune PRIVATE ${FERROLUNE_WARNINGS} -Wno-dollar-in-identifier-extension)
target_link_libraries(ferrolune PRIVATE game_app)
target_link_options(ferrolune PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
  "--preload-file=${FERROLUNE_WEB_ASSETS}@/assets")
set_target_properties(ferrolune PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FERROLUNE_SITE} SUFFIX ".js")
# The assets are staged smaller for the download (Ogg sounds, lighter music, fonts cut to the
# characters the texts use) and read at link time: a changed asset restages and relinks.
find_program(FERROLUNE_OGGENC oggenc REQUIRED)
find_program(FERROLUNE_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
file(GLOB_RECURSE _web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB_RECURSE _web_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h)
set(_web_stamp ${CMAKE_BINARY_DIR}/assets-web.stamp)
add_custom_command(OUTPUT ${_web_stamp}
  COMMAND ${FERROLUNE_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/web/stage_assets.py
          ${CMAKE_SOURCE_DIR}/assets ${FERROLUNE_WEB_ASSETS} ${CMAKE_SOURCE_DIR}/game
  COMMAND ${CMAKE_COMMAND} -E touch ${_web_stamp}
  DEPENDS ${_web_assets} ${_web_texts} ${CMAKE_SOURCE_DIR}/scripts/web/stage_assets.py
  COMMENT "Staging the assets for the browser")
add_custom_target(web_assets DEPENDS ${_web_stamp})
add_dependencies(ferrolune web_assets)
set_property(TARGET ferrolune APPEND PROPERTY LINK_DEPENDS ${_web_stamp})
foreach(page index.html shell.js manifest.webmanifest sw.js icon.svg)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/${page} ${FERROLUNE_SITE}/${page} COPYONLY)
endforeach()
# The privacy page opens beside the game's page.
configure_file(${CMAKE_SOURCE_DIR}/assets/StreamingAssets/Privacy.html ${FERROLUNE_SITE}/Privacy.html COPYONLY)
