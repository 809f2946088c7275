// Returns the constant 3 and depends on no header.
int outputname() { return 3; }
