# addpair's known mistakes: each wrong version is the program's own source with one change,
# made at configure time (wrong_version_source), so that it stays the program in every other
# way. The cases file declares each mistake and says what it gives.
wrong_version_source(${mistakeSources}/NumbersAsLongLong.cpp SOURCE ${programSource}
    FIND [=[    int first = 0;
    int second = 0;]=]
    REPLACE [=[    long long first = 0; // mistake: the numbers are read as long long
    long long second = 0;]=])
wrong_version_source(${mistakeSources}/SumWithoutWrapping.cpp SOURCE ${programSource}
    FIND [=[int sumTwoNum(int first, int second)
{
    const unsigned int sum = static_cast<unsigned int>(first) + static_cast<unsigned int>(second);
    return static_cast<int>(sum);]=]
    REPLACE [=[long long sumTwoNum(int first, int second)
{
    return static_cast<long long>(first) + second; // mistake: the sum does not wrap around]=])
