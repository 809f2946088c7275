// The rootoptions library's code.
