// Returns the constant 3 and depends on no header.
int precompiled() { return 3; }
