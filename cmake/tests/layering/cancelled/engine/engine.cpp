// Returns the constant 1 and depends on no header.
int engine() { return 1; }
