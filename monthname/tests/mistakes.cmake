# monthname's known mistakes: each wrong version is the program's own source with one change,
# made at configure time (wrong_version_source), so that it stays the program in every other
# way. The cases file declares each mistake and says what it gives.
wrong_version_source(${mistakeSources}/AboveTwelveAskedAgain.cpp SOURCE ${programSource}
    FIND [=[    return month > 0;]=]
    REPLACE [=[    return month > 0 && month <= 12; // mistake: above 12 is asked for again]=])
wrong_version_source(${mistakeSources}/DecemberMissing.cpp SOURCE ${programSource}
    FIND [=[    if (month <= 12) {]=]
    REPLACE [=[    if (month < 12) { // mistake: < 12 leaves December out]=])
