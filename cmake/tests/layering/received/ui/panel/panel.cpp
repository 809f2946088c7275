// Returns the constant 2 and depends on no header.
int panel() { return 2; }
