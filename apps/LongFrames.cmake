# Races end at any frame length: long and irregular frames (a stalled phone) over seeds that
# once left a runner stuck at the path's end. The frame cap turns a stuck race into a failure.
foreach(run "0.1;2" "0.3333;4" "0.0167,0.0167,0.3333;3")
  list(GET run 0 dt)
  list(GET run 1 seed)
  string(REPLACE "," "_" name "${dt}")
  add_test(NAME game_long_frame_races_${name}
    COMMAND sh -c "set -e; d='${SPLASHDASH_TEST_SAVE}/long-${name}'; rm -rf \"$d\"; mkdir -p \"$d\"; '$<TARGET_FILE:splashdash>' --headless --autoplay --races 2 --report --seed ${seed} --frame-dt ${dt} --frames 20000 --save-dir \"$d\" > \"$d/report.txt\"; python3 '${SPLASHDASH_CHECK_RACES}' 2 \"$d/save.json\" < \"$d/report.txt\"")
endforeach()
