// Returns the constant 3 and depends on no header.
int responsefile() { return 3; }
