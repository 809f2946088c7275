// The computed library's code.
