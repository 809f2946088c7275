// The libfile library's code.
