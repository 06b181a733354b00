# monthname's known mistakes: each wrong version is the program's own source with one change,
# made at configure time (wrong_version_source), so that it stays the program in every other
# way. The cases file declares each mistake and says what it gives.
wrong_version_source(${mistakeSources}/AboveTwelveAskedAgain.cpp SOURCE ${programSource}
    FIND [=[    return month > 0;]=]
    REPLACE [=[    return month > 0 && month <= 12; // mistake: above 12 is asked for again]=])
wrong_version_source(${mistakeSources}/DecemberMissing.cpp SOURCE ${programSource}
    FIND [=[    if (month <= 12) {]=]
    REPLACE [=[    if (month < 12) { // mistake: < 12 leaves December out]=])

# A month of 0 or below that these two let through would index the names before the first: as a
# learner's switch does in its default, it gets "Do not exist".
set(belowOneDoesNotExist [=[    if (month >= 1 && month <= 12) { // below 1 too: "Do not exist"]=])
wrong_version_source(${mistakeSources}/RetryWithIf.cpp SOURCE ${programSource}
    FIND [=[    while (!isAcceptable(value)) {]=]
    REPLACE [=[    if (!isAcceptable(value)) { // mistake: a refused answer is asked for again only once]=]
    FIND [=[    if (month <= 12) {]=]
    REPLACE "${belowOneDoesNotExist}")
wrong_version_source(${mistakeSources}/ZeroAccepted.cpp SOURCE ${programSource}
    FIND [=[    return month > 0;]=]
    REPLACE [=[    return month >= 0; // mistake: 0 is accepted]=]
    FIND [=[    if (month <= 12) {]=]
    REPLACE "${belowOneDoesNotExist}")
