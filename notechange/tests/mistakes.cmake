# notechange's known mistakes: each wrong version is the program's own source with one change,
# made at configure time (wrong_version_source), so that it stays the program in every other
# way. The cases file declares each mistake and says what it gives.
wrong_version_source(${mistakeSources}/CountAsInt.cpp SOURCE ${programSource}
    FIND [=[    std::cout << static_cast<double>(notesOf2000) << " to 2000 dong";]=]
    REPLACE [=[    std::cout << notesOf2000 << " to 2000 dong"; // mistake: the count is written as an int]=])
wrong_version_source(${mistakeSources}/NegativeAccepted.cpp SOURCE ${programSource}
    FIND [=[    return amount >= 0 && amount % 500 == 0;]=]
    REPLACE [=[    return amount % 500 == 0; // mistake: a negative amount passes]=])
wrong_version_source(${mistakeSources}/NotMultipleAccepted.cpp SOURCE ${programSource}
    FIND [=[    return amount >= 0 && amount % 500 == 0;]=]
    REPLACE [=[    return amount >= 0; // mistake: any amount passes, multiple of 500 or not]=])
