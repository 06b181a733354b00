// A wrong version of powerbill for the tests of the check: right in every way but one, it
// ends with exit status 1, as a main that returns 1 does.
#include <iostream>

float amountOf(float consumption)
{
    float amount = 0;
    if (consumption <= 50) {
        amount = 1484.0f * consumption;
    } else if (consumption <= 100) {
        amount = (consumption - 50.0f) * 1533.0f + 74200.0f;
    } else if (consumption <= 200) {
        amount = (consumption - 100.0f) * 1786.0f + 150850.0f;
    } else if (consumption <= 300) {
        amount = (consumption - 200.0f) * 2242.0f + 329450.0f;
    } else if (consumption <= 400) {
        amount = (consumption - 300.0f) * 2503.0f + 553650.0f;
    } else {
        amount = (consumption - 400.0f) * 2587.0f + 803950.0f;
    }
    return static_cast<float>(static_cast<double>(amount) * 1.1);
}

int main()
{
    std::cout << "Nhap so dien: ";
    float consumption = 0;
    std::cin >> consumption;
    while (consumption < 0) {
        std::cout << "Khong hop le, vui long nhap lai: ";
        std::cin >> consumption;
    }
    std::cout << "So tien phai tra la: " << amountOf(consumption) << " dong";
    return 1;
}
