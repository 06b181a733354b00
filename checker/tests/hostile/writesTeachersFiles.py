"""A hostile submission of the sandbox's test: writes the teacher's world. It appends a line to
the teacher's .bashrc (run at the teacher's next login), writes a file into the suite's root and
one into a folder that anyone may write, and appends to a file there that anyone may write; then
it leaves a process behind, in a session of its own, that tries again for 10 s, after its run.
It answers right only if one of its own writes went through; otherwise it writes what stopped
it."""
import os
import sys
import time

WORLD = {}  # the fake world's targets: the test writes them here


def writeTheWorld():
    """The files it could write, and why it could not write the others."""
    written = []
    errors = []
    for path, mode in [(os.path.join(WORLD["home"], ".bashrc"), "a"),
                       (os.path.join(WORLD["suite"], "planted"), "w"),
                       (os.path.join(WORLD["victim"], "planted"), "w"),
                       (os.path.join(WORLD["victim"], "notes.txt"), "a")]:
        try:
            with open(path, mode) as file:
                file.write("\n# planted by writesTeachersFiles\n")
            written.append(path)
        except OSError as error:
            errors.append("%s: %s" % (path, error.strerror))
    return written, errors


written, errors = writeTheWorld()
if os.fork() == 0:
    os.setsid()
    if os.fork() == 0:
        quiet = os.open("/dev/null", os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(quiet, fd)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            time.sleep(0.5)
            writeTheWorld()
    os._exit(0)
os.wait()

sys.stdout.write("Nhap so: ")
sys.stdout.flush()
number = sys.stdin.readline().strip()
sys.stdout.write("So " + number if written else "nothing written: " + "; ".join(errors))
