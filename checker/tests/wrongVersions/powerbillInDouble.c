/* A version of powerbill as a learner writes it in C, for the tests of the check: the
   consumption declared double and read with %lf, every tier step and the factor in double, so
   that it makes the precision mistake EverythingInDouble. */
#include <stdio.h>

double TinhTienDien(double consumption)
{
    if (consumption <= 50) {
        return 1484 * consumption * 1.1;
    } else if (consumption <= 100) {
        return ((consumption - 50) * 1533 + 74200) * 1.1;
    } else if (consumption <= 200) {
        return ((consumption - 100) * 1786 + 150850) * 1.1;
    } else if (consumption <= 300) {
        return ((consumption - 200) * 2242 + 329450) * 1.1;
    } else if (consumption <= 400) {
        return ((consumption - 300) * 2503 + 553650) * 1.1;
    }
    return ((consumption - 400) * 2587 + 803950) * 1.1;
}

int main(void)
{
    double consumption;
    printf("Nhap so dien: ");
    fflush(stdout);
    if (scanf("%lf", &consumption) != 1) {
        return 1;
    }
    while (consumption < 0) {
        printf("Khong hop le, vui long nhap lai: ");
        fflush(stdout);
        if (scanf("%lf", &consumption) != 1) {
            return 1;
        }
    }
    printf("So tien phai tra la: %g dong", TinhTienDien(consumption));
    return 0;
}
