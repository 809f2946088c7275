// Returns the constant 3 and depends on no header.
int linkerscript() { return 3; }
