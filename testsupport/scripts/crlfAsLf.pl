# Copies standard input to standard output with each "\r\n" written as "\n", as soon as each
# piece arrives: a prompt that ends without a line break is passed on at once, never held
# back. Only a "\r" at the very end of a piece waits for the next byte.
use strict;
use warnings;

binmode STDIN;
binmode STDOUT;
$| = 1;
my $held = "";
while (sysread(STDIN, my $piece, 65536)) {
    $piece = $held . $piece;
    $held = $piece =~ s/\r\z// ? "\r" : "";
    $piece =~ s/\r\n/\n/g;
    print $piece;
}
print $held;
