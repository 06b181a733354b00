# A version of gradeband as a learner writes it in Python, for the tests of the check: the marks
# and every step in Python's float, which is a double, so that it makes the precision mistake
# EverythingInDouble; each mark read as a whole line, so answers typed on one line make one
# answer that is not a number.
import sys


def read_mark(prompt):
    sys.stdout.write(prompt)
    sys.stdout.flush()
    mark = float(input())
    while mark < 0:
        sys.stdout.write("Loi, nhap lai: ")
        sys.stdout.flush()
        mark = float(input())
    return mark


toan = read_mark("Nhap diem Toan: ")
ly = read_mark("Nhap diem Ly: ")
hoa = read_mark("Nhap diem Hoa: ")
average = ((toan + hoa) + ly) / 3
if average < 3.5:
    word = "kem"
elif average < 5:
    word = "yeu"
elif average < 6.5:
    word = "trung binh"
elif average < 8:
    word = "kha"
elif average < 9:
    word = "gioi"
else:
    word = "xuat sac"
sys.stdout.write(word)
