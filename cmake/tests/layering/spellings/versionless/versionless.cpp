// The versionless library's code.
