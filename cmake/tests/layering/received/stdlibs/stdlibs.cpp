// Returns the constant 3 and depends on no header.
int stdlibs() { return 3; }
