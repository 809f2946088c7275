// The interface library's code.
