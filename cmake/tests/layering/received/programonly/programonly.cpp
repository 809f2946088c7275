// Returns the constant 3 and depends on no header.
int programonly() { return 3; }
