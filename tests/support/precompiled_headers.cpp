// Nothing of its own: its target only compiles the header that the Windows suites reuse (see
// tests/CMakeLists.txt).
