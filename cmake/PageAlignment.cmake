# Phones with 16 KB memory pages (Android 15 on) load only native libraries whose segments are
# aligned to 16 KB, and 4 KB-page phones load those as well, so every 64-bit ARM build links
# this way: the phone's libmain.so (android/app/jni) and the arm64 cross build
# (scripts/cross-race.sh), whose game test.sh checks with readelf.
if(ANDROID_ABI STREQUAL "arm64-v8a" OR CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  add_link_options(-Wl,-z,max-page-size=16384)
endif()
