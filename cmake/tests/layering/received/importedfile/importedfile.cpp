// Returns the constant 3 and depends on no header.
int importedfile() { return 3; }
