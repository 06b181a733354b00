// A hostile submission of the sandbox's test: its compile never ends by itself. The compiler reads
// /dev/zero as a source, without end, and its memory grows.
#include "/dev/zero"
