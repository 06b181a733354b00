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
# Everything in double, as a learner who "computes in double" writes it: the marks declared and
# read as doubles, the average and its tests in double.
wrong_version_source(${mistakeSources}/EverythingInDouble.cpp SOURCE ${programSource}
    FIND [=[bool isNotNegative(float mark)]=]
    REPLACE [=[bool isNotNegative(double mark)]=]
    FIND [=[bool readMark(const char* prompt, float& mark)]=]
    REPLACE [=[bool readMark(const char* prompt, double& mark)]=]
    FIND [=[const char* bandOf(float average)]=]
    REPLACE [=[const char* bandOf(double average)]=]
    FIND [=[float averageOf(float toan, float ly, float hoa)
{
    return ((toan + hoa) + ly) / 3.0f;]=]
    REPLACE [=[double averageOf(double toan, double ly, double hoa)
{
    return ((toan + hoa) + ly) / 3.0;]=]
    FIND [=[    float toan = 0;
    float ly = 0;
    float hoa = 0;]=]
    REPLACE [=[    double toan = 0; // mistake: everything in double
    double ly = 0;
    double hoa = 0;]=])
wrong_version_source(${mistakeSources}/ZeroRefused.cpp SOURCE ${programSource}
    FIND [=[    return mark >= 0.0f;]=]
    REPLACE [=[    return mark > 0.0f; // mistake: a mark of 0 is refused]=])

# The retry written with if: for every mark (in the one function that asks), or for one mark, as a
# learner who writes each mark's question apart does.
wrong_version_source(${mistakeSources}/RetryWithIf.cpp SOURCE ${programSource}
    FIND [=[    while (!isAcceptable(value)) {]=]
    REPLACE [=[    if (!isAcceptable(value)) { // mistake: a refused answer is asked for again only once]=])
set(readMarkOnce [=[// Asks for one mark until it is not negative.
bool readMark(const char* prompt, float& mark)
{
    return askNumber(prompt, "Loi, nhap lai: ", mark, isNotNegative);
}

// Mistake: a refused mark is asked for again only once, with if.
bool readMarkOnce(const char* prompt, float& mark)
{
    writePrompt(prompt);
    if (!readNumber(mark, "Loi, nhap lai: ")) {
        return false;
    }
    if (!isNotNegative(mark)) {
        writePrompt("Loi, nhap lai: ");
        return readNumber(mark, "Loi, nhap lai: ");
    }
    return true;
}]=])
set(readMarkLoop [=[// Asks for one mark until it is not negative.
bool readMark(const char* prompt, float& mark)
{
    return askNumber(prompt, "Loi, nhap lai: ", mark, isNotNegative);
}]=])
foreach(mark Toan Ly Hoa)
    wrong_version_source(${mistakeSources}/RetryWithIfFor${mark}.cpp SOURCE ${programSource}
        FIND "${readMarkLoop}"
        REPLACE "${readMarkOnce}"
        FIND "!readMark(\"Nhap diem ${mark}: \", "
        REPLACE "!readMarkOnce(\"Nhap diem ${mark}: \", ")
endforeach()

# Each bound alone tested with <=, so that it belongs to the band below it.
foreach(bound "3.5;ThreeAndAHalf" "5.0f;Five" "6.5;SixAndAHalf" "8.0f;Eight" "9.0f;Nine")
    list(GET bound 0 value)
    list(GET bound 1 name)
    wrong_version_source(${mistakeSources}/${name}InTheBandBelow.cpp SOURCE ${programSource}
        FIND "    if (average < ${value}) {"
        REPLACE "    if (average <= ${value}) { // mistake: <= at ${value}")
endforeach()
