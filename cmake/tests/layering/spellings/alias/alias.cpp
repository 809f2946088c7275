// The alias library's code.
