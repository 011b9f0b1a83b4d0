# Cross build for ARM Linux with Debian's cross compilers; the libraries come from the packages
# of that architecture installed through multiarch (/usr/lib/<triple>).
#   -DSPLASHDASH_CROSS_TRIPLE=aarch64-linux-gnu (64-bit, the default) or arm-linux-gnueabihf
if(NOT SPLASHDASH_CROSS_TRIPLE)
  set(SPLASHDASH_CROSS_TRIPLE aarch64-linux-gnu)
endif()
# try_compile projects read this file again: hand them the triple too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SPLASHDASH_CROSS_TRIPLE)
set(CMAKE_SYSTEM_NAME Linux)
if(SPLASHDASH_CROSS_TRIPLE MATCHES "^aarch64")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(qemu qemu-aarch64)
else()
  set(CMAKE_SYSTEM_PROCESSOR arm)
  set(qemu qemu-arm)
endif()
set(CMAKE_C_COMPILER ${SPLASHDASH_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${SPLASHDASH_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${SPLASHDASH_CROSS_TRIPLE})
# Run cross-built programs (test discovery, try_run) through the emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu} -L /usr/${SPLASHDASH_CROSS_TRIPLE})
