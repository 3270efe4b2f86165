// The baseline of the start-up benchmarks: a C++ program that does nothing,
// built and linked as the program is, so that what it costs to start (the
// loader, the C++ library) is measured in the same way.

int main() { return 0; }
