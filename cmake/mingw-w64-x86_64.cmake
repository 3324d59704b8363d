# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (package mingw-w64):
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

# The posix thread model: with g++ 12, std::thread exists only there.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The image header of every executable:
# - a windowed program without a console, needing Windows 6.0 or later;
# - 1 MiB reserved and 4 KiB committed for the main thread's stack and for the heap;
# - DllCharacteristics 0x8160: high-entropy addresses, dynamic base, no-execute data and
#   terminal-server aware (no control-flow guard, no forced integrity check);
# - preferred base 0x140000000 with the relocation table kept, so the image can load anywhere.
# The x86-64 linker always marks images large-address aware. It also always writes the image
# checksum, which windows/clear_image_checksum.cpp resets to 0 after the link.
string(JOIN " " CMAKE_EXE_LINKER_FLAGS_INIT
  -mwindows
  -Wl,--subsystem,windows:6.0
  -Wl,--major-os-version,6,--minor-os-version,0
  -Xlinker --stack=1048576,4096
  -Xlinker --heap=1048576,4096
  -Wl,--high-entropy-va,--dynamicbase,--nxcompat,--tsaware
  -Wl,--disable-forceinteg
  -Wl,--image-base,0x140000000
  -Wl,--enable-reloc-section)
