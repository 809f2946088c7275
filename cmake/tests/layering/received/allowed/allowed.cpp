// Returns the constant 3 and depends on no header.
int allowed() { return 3; }
