// Returns the constant 3 and depends on no header.
int folderimported() { return 3; }
