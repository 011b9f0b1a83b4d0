# A whole autoplayed race through the real mixer, headless, captured and checked: no sample
# at full scale, no click (tests/tools/check_audio.py says what counts as one).
add_test(NAME game_race_audio
  COMMAND sh -c "set -e; d='${SPLASHDASH_TEST_SAVE}/audio'; rm -rf \"$d\"; mkdir -p \"$d\"; '$<TARGET_FILE:splashdash>' --headless --autoplay --races 1 --seed 3 --save-dir \"$d\" --audio-capture \"$d/race.wav\"; python3 '${CMAKE_SOURCE_DIR}/tests/tools/check_audio.py' \"$d/race.wav\"")
