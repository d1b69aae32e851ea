# Settings of the browser build (emscripten). Included by the top-level CMakeLists.txt when the web
# preset configures with emscripten's toolchain.
#
# em++ does not search /usr/include, and handing it the whole of /usr/include would mix native
# headers into the wasm build. Instead, a folder under the build dir holds symlinks to the
# header-only libraries the engine uses (glm, stb, nlohmann) and nothing else.

set(VARNOCK_WEB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/web-include CACHE INTERNAL "Header-only libraries for em++")
file(MAKE_DIRECTORY ${VARNOCK_WEB_INCLUDE_DIR})
foreach(lib glm stb nlohmann)
  set(target /usr/include/${lib})
  if(NOT IS_DIRECTORY ${target})
    message(FATAL_ERROR "The browser build needs ${target} (run scripts/setup.sh)")
  endif()
  if(NOT EXISTS ${VARNOCK_WEB_INCLUDE_DIR}/${lib})
    file(CREATE_LINK ${target} ${VARNOCK_WEB_INCLUDE_DIR}/${lib} SYMBOLIC)
  endif()
endforeach()

# Every emcc call needs Debian's acorn (node-acorn) on the module path; the preset sets NODE_PATH
# for configure and build, this catches a configure by hand without it.
if(NOT DEFINED ENV{NODE_PATH})
  message(WARNING "NODE_PATH is not set: emcc needs NODE_PATH=/usr/share/nodejs (use the web preset)")
endif()

# The routines use <experimental/coroutine> on libc++ 13 (engine/routine/Coroutine.h); clang 14
# warns on every co_await that this header goes away in LLVM 15, which is not this toolchain.
add_compile_options(-Wno-deprecated-experimental-coroutine)
