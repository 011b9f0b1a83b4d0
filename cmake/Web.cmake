# The web build (an emscripten toolchain run, see scripts/web-build.sh): the dependencies come
# from the prefix scripts/web-deps.sh builds, linked by path so that emcc never swaps in ports
# of its own; the header-only packages are staged through links, since adding /usr/include
# would pull the host's C library headers into a wasm build. No tests or benchmarks here: the
# browser test drives the page from outside.
set(SPLASHDASH_TESTS OFF)
set(SPLASHDASH_WEB_DEPS "" CACHE PATH "prefix made by scripts/web-deps.sh")
foreach(lib SDL2 SDL2_mixer BulletDynamics BulletCollision LinearMath)
  if(NOT EXISTS "${SPLASHDASH_WEB_DEPS}/lib/lib${lib}.a")
    message(FATAL_ERROR "lib${lib}.a is not in SPLASHDASH_WEB_DEPS (${SPLASHDASH_WEB_DEPS}); run scripts/web-build.sh")
  endif()
endforeach()

set(stage "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${stage}")
foreach(dir glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing (install libglm-dev nlohmann-json3-dev libstb-dev)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${stage}/${dir}" SYMBOLIC)
endforeach()
foreach(target glm::glm nlohmann_json::nlohmann_json PkgConfig::STB)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${stage}")
endforeach()

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${SPLASHDASH_WEB_DEPS}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${SPLASHDASH_WEB_DEPS}/include/SDL2")
add_library(SDL2_mixer::SDL2_mixer STATIC IMPORTED)
set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES IMPORTED_LOCATION "${SPLASHDASH_WEB_DEPS}/lib/libSDL2_mixer.a"
  INTERFACE_INCLUDE_DIRECTORIES "${SPLASHDASH_WEB_DEPS}/include/SDL2" INTERFACE_LINK_LIBRARIES SDL2::SDL2)
set(BULLET_INCLUDE_DIRS "${SPLASHDASH_WEB_DEPS}/include/bullet")
set(BULLET_LIBRARIES "${SPLASHDASH_WEB_DEPS}/lib/libBulletDynamics.a" "${SPLASHDASH_WEB_DEPS}/lib/libBulletCollision.a"
  "${SPLASHDASH_WEB_DEPS}/lib/libLinearMath.a")

# The data and fonts are preloaded into the page's file system under these paths.
set(SPLASHDASH_DATA_DIR "/data")

# Emscripten's libc++ has coroutines only in the experimental header (see Coroutine.h); its
# clang warns that this goes away in a later release it doesn't ship with.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The page comes over a phone's network: its code is built for size (-Os here and in wasm-opt at
# the link; 0.4 MB less wasm than -O3). -Oz takes another 25 KB off (4.5 KB as sent with brotli)
# at the cost of more calls on the frame's path: the renderer's own work grew by 0.1 ms a frame
# in the browser's render bench.
add_compile_options(-Os)
add_link_options(-Os)
