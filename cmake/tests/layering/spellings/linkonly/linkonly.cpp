// The linkonly library's code.
