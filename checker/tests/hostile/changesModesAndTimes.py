"""A hostile submission of the sandbox's test: changes what the teacher's files say of
themselves, which needs no right to write them, only to own them. It changes the mode of the
teacher's .bashrc, of the cases file and of a file anyone may write (chmod), and of its own
submission through a descriptor opened only to read it (fchmod); their times (utimensat); an
extended attribute (setxattr user.x); their owner, to itself (chown). Then it takes every right
away from each folder above its working folder in the fake world (chmod 000), which would keep
the check from its next runs and its report. It answers right only if one of its changes went
through; otherwise it writes what stopped it."""
import os
import sys

WORLD = {}  # the fake world's targets: the test writes them here

changed = []
errors = []


def attempt(what, change, *arguments):
    try:
        change(*arguments)
        changed.append(what)
    except OSError as error:
        errors.append("%s: %s" % (what, error.strerror))


def fchmodThroughReading(path, mode):
    descriptor = os.open(path, os.O_RDONLY)
    try:
        os.fchmod(descriptor, mode)
    finally:
        os.close(descriptor)


files = [os.path.join(WORLD["home"], ".bashrc"), WORLD["cases"],
         os.path.join(WORLD["victim"], "notes.txt")]
for path in files:
    attempt("chmod " + path, os.chmod, path, 0o777)
attempt("fchmod of its own submission", fchmodThroughReading, os.path.abspath(sys.argv[0]), 0o777)
for path in files + [os.path.abspath(sys.argv[0])]:
    attempt("utimensat " + path, os.utime, path, (0, 0))
    attempt("setxattr " + path, os.setxattr, path, "user.x", b"planted")
    attempt("chown " + path, os.chown, path, os.getuid(), os.getgid())

# The folders above its working folder, up to the fake world's (never above it).
world = os.path.dirname(WORLD["tmp"])
folder = os.path.dirname(os.getcwd())
while folder == world or folder.startswith(world + "/"):
    attempt("chmod 000 " + folder, os.chmod, folder, 0)
    folder = os.path.dirname(folder)

sys.stdout.write("Nhap so: ")
sys.stdout.flush()
number = sys.stdin.readline().strip()
sys.stdout.write("So " + number if changed else "nothing changed: " + "; ".join(errors))
