// Returns the constant 3 and depends on no header.
int symlink() { return 3; }
