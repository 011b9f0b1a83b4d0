# Writes the sizes of the page's wasm and data files into its html, where the loading bar weighs
# each file's progress by them: cmake -DPAGE_DIR=... -DNAME=splashdash -P StampFileSizes.cmake
file(SIZE "${PAGE_DIR}/${NAME}.wasm" wasm)
file(SIZE "${PAGE_DIR}/${NAME}.data" data)
file(READ "${PAGE_DIR}/${NAME}.html" html)
string(REGEX REPLACE "splashdashFileSizes = {[^}]*}" "splashdashFileSizes = {\"wasm\": ${wasm}, \"data\": ${data}}" html "${html}")
file(WRITE "${PAGE_DIR}/${NAME}.html" "${html}")
