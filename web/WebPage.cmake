# The page: splashdash.html with its .js, .wasm and .data (the game's data and the cut-down UI
# fonts, preloaded into the page's file system where the desktop build finds them).
set(web_dir "${CMAKE_SOURCE_DIR}/web")
set(font_dir "${CMAKE_BINARY_DIR}/fonts")
set(system_fonts /usr/share/fonts/truetype/dejavu)
file(GLOB strings CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/strings/*.json")
file(GLOB_RECURSE data_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/*.json")
add_custom_command(
  OUTPUT "${font_dir}/DejaVuSans.ttf" "${font_dir}/DejaVuSans-Bold.ttf"
  COMMAND python3 "${web_dir}/subset_fonts.py" "${font_dir}" "${CMAKE_SOURCE_DIR}/data/strings"
          "${system_fonts}/DejaVuSans.ttf" "${system_fonts}/DejaVuSans-Bold.ttf"
  DEPENDS "${web_dir}/subset_fonts.py" ${strings}
  COMMENT "Cutting the UI fonts down to the characters the page shows")
add_custom_target(splashdash_web_fonts DEPENDS "${font_dir}/DejaVuSans.ttf" "${font_dir}/DejaVuSans-Bold.ttf")
add_dependencies(splashdash splashdash_web_fonts)

# The web app's icons, drawn as the Android launcher's are (the release names them).
set(icon_dir "${CMAKE_BINARY_DIR}/icons")
set(icons "${icon_dir}/icon-192.png" "${icon_dir}/icon-512.png" "${icon_dir}/icon-maskable-512.png")
add_custom_command(
  OUTPUT ${icons}
  COMMAND python3 "${web_dir}/make_icons.py" "${icon_dir}"
  DEPENDS "${web_dir}/make_icons.py" "${CMAKE_SOURCE_DIR}/android/tools/make_icon.py"
  COMMENT "Drawing the web app's icons")
add_custom_target(splashdash_web_icons DEPENDS ${icons})
add_dependencies(splashdash splashdash_web_icons)

# Opening audio needs these two in the JS library; CMake would mangle the '$' on a command line.
set(rsp "${CMAKE_BINARY_DIR}/web-library-functions.rsp")
file(WRITE "${rsp}" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

set_target_properties(splashdash PROPERTIES SUFFIX ".html"
  LINK_DEPENDS "${web_dir}/shell.html;${web_dir}/page.js;${web_dir}/minify_script.js;${web_dir}/save-lock.js;${font_dir}/DejaVuSans.ttf;${font_dir}/DejaVuSans-Bold.ttf;${data_files}")
target_link_options(splashdash PRIVATE
  "@${rsp}"
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=[ccall]
  -lidbfs.js
  "--shell-file=${web_dir}/shell.html" "--pre-js=${web_dir}/page.js" "--pre-js=${web_dir}/save-lock.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/data@/data" "--exclude-file=*.md"
  "--preload-file=${font_dir}/DejaVuSans.ttf@${system_fonts}/DejaVuSans.ttf"
  "--preload-file=${font_dir}/DejaVuSans-Bold.ttf@${system_fonts}/DejaVuSans-Bold.ttf")
# The page's files on their own, the folder the server serves.
set_target_properties(splashdash PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/page")

# The script is minified once it is linked (before its size is written into the page).
find_program(SPLASHDASH_NODE NAMES nodejs node REQUIRED)
add_custom_command(TARGET splashdash POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs "${SPLASHDASH_NODE}" "${web_dir}/minify_script.js"
          "${CMAKE_BINARY_DIR}/page/splashdash.js"
  COMMENT "Minifying the page's script")
# The loading bar weighs each file by its size: written into the page once it is linked.
add_custom_command(TARGET splashdash POST_BUILD
  COMMAND "${CMAKE_COMMAND}" "-DPAGE_DIR=${CMAKE_BINARY_DIR}/page" -DNAME=splashdash -P "${web_dir}/StampFileSizes.cmake"
  COMMENT "Writing the page's file sizes into splashdash.html")
