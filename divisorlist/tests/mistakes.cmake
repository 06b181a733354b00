# divisorlist's known mistakes: each wrong version is the program's own source with one change,
# made at configure time (wrong_version_source), so that it stays the program in every other
# way. The cases file declares each mistake and says what it gives.
wrong_version_source(${mistakeSources}/OneRefused.cpp SOURCE ${programSource}
    FIND [=[    return number >= 1;]=]
    REPLACE [=[    return number > 1; // mistake: 1 is refused]=])
wrong_version_source(${mistakeSources}/SquareRootTwice.cpp SOURCE ${programSource}
    FIND [=[    for (--i; i >= 1; --i) { // the large divisor of each pair, rising as i falls
        if (n % i == 0 && n / i != i && n / i != n) {]=]
    REPLACE [=[    for (--i; i >= 1; --i) {            // the large divisor of each pair, rising as i falls
        if (n % i == 0 && n / i != n) { // mistake: a square root is written twice]=])
wrong_version_source(${mistakeSources}/ZeroAccepted.cpp SOURCE ${programSource}
    FIND [=[    return number >= 1;]=]
    REPLACE [=[    return number >= 0; // mistake: 0 is accepted]=])
wrong_version_source(${mistakeSources}/RetryWithIf.cpp SOURCE ${programSource}
    FIND [=[    while (!isAcceptable(value)) {]=]
    REPLACE [=[    if (!isAcceptable(value)) { // mistake: a refused answer is asked for again only once]=])
