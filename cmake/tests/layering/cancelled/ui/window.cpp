// Returns the constant 2 and depends on no header.
int window() { return 2; }
