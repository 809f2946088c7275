// The printing library's code.
