// The release library's code.
