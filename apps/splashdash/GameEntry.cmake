# The game's entry: main and what it plays through, and the libraries it links. One list for
# every build of the game: the desktop's and the headless executable (apps/CMakeLists.txt), the
# browser's page, and the phone's libmain.so (android/app/jni/CMakeLists.txt).
#   splashdash_game_entry(TARGET)
set(SPLASHDASH_ENTRY_DIR "${CMAKE_CURRENT_LIST_DIR}")
function(splashdash_game_entry target)
  set(dir "${SPLASHDASH_ENTRY_DIR}")
  target_sources(${target} PRIVATE
    "${dir}/main.cpp"
    "${dir}/GameSession.cpp"
    "${dir}/HeadlessPlay.cpp"
    "${dir}/MemoryReport.cpp"
    "${dir}/Options.cpp"
    "${dir}/RaceCounter.cpp"
    "${dir}/SaveClaim.cpp"
    "${dir}/StartupReport.cpp")
  target_include_directories(${target} PRIVATE "${dir}")
  target_link_libraries(${target} PRIVATE splashdash_scene)
  if(TARGET splashdash_app)
    # With the engine's app: the window, and the models only a drawn game needs.
    target_sources(${target} PRIVATE "${dir}/WindowPlay.cpp" "${dir}/StateLine.cpp")
    target_link_libraries(${target} PRIVATE splashdash_app splashdash_content_models)
    target_compile_definitions(${target} PRIVATE SPLASHDASH_HAS_APP=1)
  else()
    target_sources(${target} PRIVATE "${dir}/NoWindow.cpp")
  endif()
endfunction()
