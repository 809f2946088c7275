// Returns the constant 3 and depends on no header.
int programwidgets() { return 3; }
