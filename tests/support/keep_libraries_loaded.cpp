// Preloaded into a sanitized program by a check whose toolkit unloads, as the program ends, a
// library it loaded (Mesa's EGL its driver, on Wayland): the leak check runs after that, no longer
// sees the library's own variables, and reports what they held as leaked from "<unknown module>",
// which no suppression can name. With every library kept loaded it sees them as they are.
extern "C" int dlclose(void*) {
    return 0;
}
