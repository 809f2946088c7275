// Returns the constant 3 and depends on no header.
int exeflags() { return 3; }
