# A configure-only stand-in for the NDK's toolchain file, for checking the app's CMake files on a
# machine without the NDK: the host compilers, with the variables the NDK's file sets. Nothing
# configured with it is meant to run. STUB_NDK names a folder with the few NDK files SDL's
# CMake file lists as sources and, in lib/, empty stand-ins for the phone's system libraries
# (tools/check.sh makes one), so that libmain.so can be linked against the host's build.
set(CMAKE_SYSTEM_NAME Linux)
set(ANDROID TRUE)
set(ANDROID_ABI arm64-v8a)
set(ANDROID_PLATFORM android-21)
set(ANDROID_PLATFORM_LEVEL 21)
set(ANDROID_STL c++_shared)
set(ANDROID_NDK "$ENV{STUB_NDK}")
set(CMAKE_ANDROID_NDK "$ENV{STUB_NDK}")
# As the NDK's file does: a shared library links only with every symbol defined.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--no-undefined -L$ENV{STUB_NDK}/lib")
