// Returns the constant 1 and depends on no header.
int part() { return 1; }
