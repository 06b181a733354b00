# A wrong version of addpair for the tests of the check: it reads each answer as a whole line,
# so two answers typed on one line make one answer that is not a number.
import sys

sys.stdout.write("Nhap vao so dau tien: ")
sys.stdout.flush()
first = int(input())
sys.stdout.write("Nhap vao so thu 2: ")
sys.stdout.flush()
second = int(input())
total = (first + second + 2**31) % 2**32 - 2**31
sys.stdout.write("Tong cua 2 so %d va %d la %d" % (first, second, total))
