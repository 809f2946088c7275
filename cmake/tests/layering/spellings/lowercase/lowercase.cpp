// The lowercase library's code.
