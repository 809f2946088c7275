// The shell's code.
