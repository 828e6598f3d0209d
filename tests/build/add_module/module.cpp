// The module of the check; never compiled.
