// Returns the constant 0 and depends on no header.
int fixturePch() { return 0; }
