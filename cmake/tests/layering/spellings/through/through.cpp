// The through library's code.
