// The opengl library's code.
