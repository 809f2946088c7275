// Returns the constant 3 and depends on no header.
int fileset() { return 3; }
