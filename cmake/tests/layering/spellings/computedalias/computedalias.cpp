// The computedalias library's code.
