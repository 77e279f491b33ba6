// The SystemC library calls sc_main from its own main; test programs use
// gtest's main instead, so they only need the symbol to exist. Weak, so a
// test that defines its own sc_main takes precedence.
extern "C" __attribute__((weak)) int sc_main(int, char**) { return 0; }
