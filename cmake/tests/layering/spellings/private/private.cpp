// The private library's code.
