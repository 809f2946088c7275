// The objects library's code.
