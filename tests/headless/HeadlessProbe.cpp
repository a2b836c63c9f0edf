// Links the libraries named by its build target and does nothing: the check inspects which
// shared libraries the program needs.
int main() { return 0; }
