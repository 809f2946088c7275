// The linker library's code.
