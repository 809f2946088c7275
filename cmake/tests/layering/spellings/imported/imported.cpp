// The imported library's code.
