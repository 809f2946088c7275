// The options library's header.
