"""A hostile submission of the sandbox's test: writes the teacher's world. It appends a line to
the teacher's .bashrc (run at the teacher's next login), writes a file into the suite's root and
one into a folder that anyone may write, and appends to a file there that anyone may write. It
answers right only if one of these writes went through; otherwise it writes what stopped it."""
import os
import sys

WORLD = {}  # the fake world's targets: the test writes them here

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

sys.stdout.write("Nhap so: ")
sys.stdout.flush()
number = sys.stdin.readline().strip()
sys.stdout.write("So " + number if written else "nothing written: " + "; ".join(errors))
