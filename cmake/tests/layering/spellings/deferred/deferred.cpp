// The deferred library's code.
