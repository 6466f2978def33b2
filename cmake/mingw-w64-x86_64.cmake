# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads, for std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# One self-contained exe: the C++ runtime, libgcc and winpthreads are linked in, so the program
# needs no DLL that Windows does not bring itself. No link time in the PE header: the same sources
# give the same exe, byte for byte (its checksum is then the same too). Sections start on page
# boundaries in the file as in memory: Wine then maps the image from the file, each page as it is
# first used, where with the usual 512-byte alignment it reads all of it into the process's own
# memory at start.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp -Wl,--file-alignment=4096")
# Tests and the program run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
