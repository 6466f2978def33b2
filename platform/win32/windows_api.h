#pragma once

// <windows.h> as every Win32 file of ours wants it: no min and max macros to clash with the
// standard library's, and none of the rarely used parts that only slow the build.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// <windows.h> maps these names to their W functions; in platform/ they are ours.
#undef MessageBox
#undef ReplaceFile
