// Debian's sphinxbase keeps parts of a parsed JSGF grammar after the grammar is freed (its lexer's
// strings, the rule table); the grammar test would otherwise fail on the library's leak.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libsphinxbase.so\n";
}
