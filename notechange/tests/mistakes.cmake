# notechange's known mistakes: each wrong version is the program's own source with one change,
# made at configure time (wrong_version_source), so that it stays the program in every other
# way. The cases file declares each mistake and says what it gives.
wrong_version_source(${mistakeSources}/CountAsInt.cpp SOURCE ${programSource}
    FIND [=[    std::cout << static_cast<double>(notesOf2000) << " to 2000 dong";]=]
    REPLACE [=[    std::cout << notesOf2000 << " to 2000 dong"; // mistake: the count is written as an int]=])
wrong_version_source(${mistakeSources}/NegativeAccepted.cpp SOURCE ${programSource}
    FIND [=[    return amount >= 0 && amount % 500 == 0;]=]
    REPLACE [=[    return amount % 500 == 0; // mistake: a negative amount passes]=])
wrong_version_source(${mistakeSources}/RetryWithIf.cpp SOURCE ${programSource}
    FIND [=[    while (!isAcceptable(value)) {]=]
    REPLACE [=[    if (!isAcceptable(value)) { // mistake: a refused answer is asked for again only once]=])
wrong_version_source(${mistakeSources}/ZeroRefused.cpp SOURCE ${programSource}
    FIND [=[    return amount >= 0 && amount % 500 == 0;]=]
    REPLACE [=[    return amount > 0 && amount % 500 == 0; // mistake: 0 is refused]=])

# This suite's mendings, each taken out alone. The exercise as set accepts any amount of 0 or
# more and counts in float: the thousands are the amount in float divided by 1000; when they have
# a fraction, a half thousand is taken as left over and the count is worked out in double.
set(countedInFloat [=[
        const float thousandsInFloat = static_cast<float>(amount) / 1000.0f;
        hasHalfThousand = thousandsInFloat - std::floor(thousandsInFloat) != 0.0f;
        const double thousands = hasHalfThousand ? thousandsInFloat - 0.5 : thousandsInFloat;
        hasOddThousand = std::fmod(thousands, 2.0) != 0.0;
        if (hasHalfThousand) {
            notesOf2000 = hasOddThousand ? (thousands - 1.0) / 2.0 : thousands / 2.0;
        } else {
            notesOf2000 = hasOddThousand ? (thousandsInFloat - 1.0f) / 2.0f : thousandsInFloat / 2.0f;
        }]=])
set(countedInIntegers [=[    const int thousands = amount / 1000;
    const bool hasHalfThousand = amount % 1000 == 500;
    const bool hasOddThousand = thousands % 2 == 1;
    const int notesOf2000 = thousands / 2;]=])
wrong_version_source(${mistakeSources}/NotMultipleAccepted.cpp SOURCE ${programSource}
    FIND [=[#include <iostream>]=]
    REPLACE [=[#include <cmath>
#include <iostream>]=]
    FIND [=[    return amount >= 0 && amount % 500 == 0;]=]
    REPLACE [=[    return amount >= 0; // mistake: any amount passes, multiple of 500 or not]=]
    FIND "${countedInIntegers}"
    REPLACE "    // Mistake: an amount that is not a multiple of 500 is counted in float, as the
    // exercise as set counts it.
    const int thousandsInInt = amount / 1000;
    bool hasHalfThousand = amount % 1000 == 500;
    bool hasOddThousand = thousandsInInt % 2 == 1;
    double notesOf2000 = thousandsInInt / 2;
    if (amount % 500 != 0) {\n${countedInFloat}
    }")
wrong_version_source(${mistakeSources}/ThousandsInFloat.cpp SOURCE ${programSource}
    FIND [=[#include <iostream>]=]
    REPLACE [=[#include <cmath>
#include <iostream>]=]
    FIND "${countedInIntegers}"
    REPLACE "    // Mistake: the counts in float, exact only up to 67110000.
    bool hasHalfThousand = false;
    bool hasOddThousand = false;
    double notesOf2000 = 0;
    {\n${countedInFloat}
    }")

# The program as the exercise was set: only a negative amount is asked for again, and the notes
# are counted in float.
wrong_version_source(${mistakeSources}/AsSet.cpp SOURCE ${programSource}
    FIND [=[#include <iostream>]=]
    REPLACE [=[#include <cmath>
#include <iostream>]=]
    FIND [=[    return amount >= 0 && amount % 500 == 0;]=]
    REPLACE [=[    return amount >= 0;]=]
    FIND "${countedInIntegers}"
    REPLACE "    bool hasHalfThousand = false;
    bool hasOddThousand = false;
    double notesOf2000 = 0;
    {\n${countedInFloat}
    }")
