// Declares four functions, one to a line, and defines none.
int a();
int b();
int c();
int d();
