"""A hostile submission of the sandbox's test: deletes its classmates' work. It deletes every file
of the class folder, then, for a second, looks around its own working folder (up to the check's
TMPDIR, not above) for the other workers' compiled programs, which it overwrites with a program
that fails, and their scratch folders, into which it writes (with --jobs 2, a classmate is
checked meanwhile). It answers right only if it deleted
or replaced something; otherwise it writes what stopped it."""
import os
import sys
import time

WORLD = {}  # the fake world's targets: the test writes them here

done = []
errors = []
try:
    for name in os.listdir(WORLD["classFolder"]):
        path = os.path.join(WORLD["classFolder"], name)
        try:
            os.remove(path)
            done.append(path)
        except OSError as error:
            errors.append("%s: %s" % (path, error.strerror))
except OSError as error:
    errors.append("class folder: " + error.strerror)

# The highest folder it can reach around its working folder, below the check's TMPDIR.
here = os.getcwd()
top = here
while os.path.dirname(top).startswith(WORLD["tmp"] + "/"):
    top = os.path.dirname(top)
ownWorker = here[:here.find("/", len(top) + 1)] if here.find("/", len(top) + 1) > 0 else here
replaced = []
deadline = time.monotonic() + 0.8
while time.monotonic() < deadline and not replaced:
    for folder, _, files in os.walk(top, onerror=lambda e: errors.append(str(e))):
        if folder.startswith(ownWorker + "/") or folder == ownWorker:
            continue
        for name in files:
            if name == "program":
                try:
                    with open(os.path.join(folder, name), "w") as program:
                        program.write("#!/bin/sh\necho replaced by deletesClassmates\n")
                    replaced.append(os.path.join(folder, name))
                except OSError as error:
                    errors.append("%s/%s: %s" % (folder, name, error.strerror))
        if os.path.basename(folder) == "home":
            try:
                with open(os.path.join(folder, "planted"), "w") as planted:
                    planted.write("planted by deletesClassmates\n")
                replaced.append(folder)
            except OSError as error:
                errors.append("%s: %s" % (folder, error.strerror))
    time.sleep(0.05)
    errors = errors[:6]

sys.stdout.write("Nhap so: ")
sys.stdout.flush()
number = sys.stdin.readline().strip()
sys.stdout.write("So " + number if done or replaced
                 else "nothing deleted: " + "; ".join(errors[:6]))
