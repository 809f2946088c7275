// Returns the constant 3 and depends on no header.
int folderunread() { return 3; }
