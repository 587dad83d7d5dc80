#pragma once
// The GL API: WebGL 2 through emscripten's GLES 3 headers in the browser, epoxy elsewhere.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
