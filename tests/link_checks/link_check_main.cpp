// Nothing to run: the link is the check.
int main() { return 0; }
