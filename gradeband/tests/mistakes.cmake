# gradeband's known mistakes: each wrong version is the program's own source with one change,
# made at configure time (wrong_version_source), so that it stays the program in every other
# way. The cases file declares each mistake and says what it gives.
wrong_version_source(${mistakeSources}/AverageInDouble.cpp SOURCE ${programSource}
    FIND [=[const char* bandOf(float average)]=]
    REPLACE [=[const char* bandOf(double average)]=]
    FIND [=[float averageOf(float toan, float ly, float hoa)
{
    return ((toan + hoa) + ly) / 3.0f;]=]
    REPLACE [=[double averageOf(double toan, double ly, double hoa) // mistake: the average is in double
{
    return ((toan + hoa) + ly) / 3.0;]=])
wrong_version_source(${mistakeSources}/BoundsInTheBandBelow.cpp SOURCE ${programSource}
    FIND [=[    if (average < 3.5) {
        return "kem";
    }
    if (average < 5.0f) {
        return "yeu";
    }
    if (average < 6.5) {
        return "trung binh";
    }
    if (average < 8.0f) {
        return "kha";
    }
    if (average < 9.0f) {]=]
    REPLACE [=[    // Mistake: <= at the bounds, so each bound belongs to the band below it.
    if (average <= 3.5) {
        return "kem";
    }
    if (average <= 5.0f) {
        return "yeu";
    }
    if (average <= 6.5) {
        return "trung binh";
    }
    if (average <= 8.0f) {
        return "kha";
    }
    if (average <= 9.0f) {]=])
wrong_version_source(${mistakeSources}/MarksAsInt.cpp SOURCE ${programSource}
    FIND [=[bool readMark(const char* prompt, float& mark)]=]
    REPLACE [=[bool readMark(const char* prompt, int& mark)]=]
    FIND [=[    float toan = 0;
    float ly = 0;
    float hoa = 0;]=]
    REPLACE [=[    int toan = 0; // mistake: the marks are ints
    int ly = 0;
    int hoa = 0;]=])
wrong_version_source(${mistakeSources}/OtherOrderOfAdditions.cpp SOURCE ${programSource}
    FIND [=[    return ((toan + hoa) + ly) / 3.0f;]=]
    REPLACE [=[    return ((toan + ly) + hoa) / 3.0f; // mistake: Toan plus Ly first]=])
