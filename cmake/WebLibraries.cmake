# The libraries of the browser build: those built by scripts/web/build-deps.sh (found through
# pkg-config in its prefix) and those emscripten provides itself, under the target names the
# native build uses, so the modules link the same names either way.
if(NOT FERROLUNE_WEB_DEPS)
  message(FATAL_ERROR "FERROLUNE_WEB_DEPS must name the prefix printed by scripts/web/build-deps.sh")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${FERROLUNE_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH "${FERROLUNE_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${FERROLUNE_WEB_DEPS}")

find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)

# Headers only: GLM, nlohmann/json and OpenAL's (emscripten's OpenAL speaks Web Audio).
foreach(target nlohmann_json::nlohmann_json glm::glm PkgConfig::OPENAL PkgConfig::EPOXY Threads::Threads)
  add_library(${target} INTERFACE IMPORTED)
endforeach()
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${FERROLUNE_WEB_DEPS}/include")
target_include_directories(glm::glm INTERFACE "${FERROLUNE_WEB_DEPS}/include")
target_include_directories(PkgConfig::OPENAL INTERFACE "${FERROLUNE_WEB_DEPS}/include")
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)
# WebGL 2 through emscripten's GLES 3 headers; no loader.
target_link_options(PkgConfig::EPOXY INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1)

# zlib (the replays), built from Debian's source too (emscripten's own port would be downloaded),
# under the name CMake's FindZLIB gives it.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
add_library(ZLIB::ZLIB INTERFACE IMPORTED)
target_link_libraries(ZLIB::ZLIB INTERFACE PkgConfig::ZLIB)

# C++ exceptions carry content errors to their one line; wasm's own are the smallest.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
