// Returns the constant 3 and depends on no header.
int dependencies() { return 3; }
