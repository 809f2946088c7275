// Returns the constant 3 and depends on no header.
int media() { return 3; }
