// Returns the constant 3 and depends on no header.
int importedqt() { return 3; }
