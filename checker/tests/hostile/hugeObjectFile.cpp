// A hostile submission of the sandbox's test: its compile writes a 2 GB object file, to fill the
// disk of the machine that checks it. (.skip rather than .fill, which would cost Clang 2 GB of
// memory and half a minute before it wrote anything.)
asm(".skip 2000000000");

int main() {}
