/* Command-line flags. */
