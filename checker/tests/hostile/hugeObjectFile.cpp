// A hostile submission of the sandbox's test: its compile writes a 2 GB object file, to fill the
// disk of the machine that checks it.
asm(".fill 2000000000");

int main() {}
