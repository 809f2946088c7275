// Returns the constant 3 and depends on no header.
int linkfeature() { return 3; }
