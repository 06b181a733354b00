# cabfare's known mistakes: each wrong version is the program's own source with one change,
# made at configure time (wrong_version_source), so that it stays the program in every other
# way. The cases file declares each mistake and says what it gives.
wrong_version_source(${mistakeSources}/BandsInDouble.cpp SOURCE ${programSource}
    FIND [=[float TinhTienTaxi(float distance)]=]
    REPLACE [=[// Mistake: the bands are computed in double.
float TinhTienTaxi(double distance)]=]
    FIND [=[    const float fare = (distance - 5.0f) * 11000.0f + 69000.0f; // 69000 is the fare at 5 km]=]
    REPLACE [=[    const double fare = (distance - 5.0f) * 11000.0f + 69000.0f; // 69000 is the fare at 5 km]=])
wrong_version_source(${mistakeSources}/DistanceAsInt.cpp SOURCE ${programSource}
    FIND [=[    float distance = 0;]=]
    REPLACE [=[    int distance = 0; // mistake: the distance is an int]=])
wrong_version_source(${mistakeSources}/NoReduction.cpp SOURCE ${programSource}
    FIND [=[    return static_cast<float>(static_cast<double>(fare) * 0.9);]=]
    REPLACE [=[    return fare; // mistake: no reduction]=])
wrong_version_source(${mistakeSources}/ReductionAt120.cpp SOURCE ${programSource}
    FIND [=[    if (distance <= 120.0f) {]=]
    REPLACE [=[    if (distance < 120.0f) {                                    // mistake: < at 120 km]=])
wrong_version_source(${mistakeSources}/ReductionFactorAsFloat.cpp SOURCE ${programSource}
    FIND [=[    return static_cast<float>(static_cast<double>(fare) * 0.9);]=]
    REPLACE [=[    return fare * 0.9f; // mistake: the factor is the float 0.9f]=])
# Everything in double, as a learner who "computes in double" writes it: the distance declared and
# read as a double, every band step and the factor in double, the fare printed as a double.
wrong_version_source(${mistakeSources}/EverythingInDouble.cpp SOURCE ${programSource}
    FIND [=[float TinhTienTaxi(float distance)]=]
    REPLACE [=[// Mistake: everything in double.
double TinhTienTaxi(double distance)]=]
    FIND [=[    const float fare = (distance - 5.0f) * 11000.0f + 69000.0f; // 69000 is the fare at 5 km]=]
    REPLACE [=[    const double fare = (distance - 5.0f) * 11000.0f + 69000.0f; // 69000 is the fare at 5 km]=]
    FIND [=[    return static_cast<float>(static_cast<double>(fare) * 0.9);]=]
    REPLACE [=[    return fare * 0.9;]=]
    FIND [=[bool isValidDistance(float distance)]=]
    REPLACE [=[bool isValidDistance(double distance)]=]
    FIND [=[    float distance = 0;]=]
    REPLACE [=[    double distance = 0;]=])
# This suite refuses a negative distance; these two show where that refusal is written wrong.
wrong_version_source(${mistakeSources}/RetryWithIf.cpp SOURCE ${programSource}
    FIND [=[    while (!isAcceptable(value)) {]=]
    REPLACE [=[    if (!isAcceptable(value)) { // mistake: a refused answer is asked for again only once]=])
wrong_version_source(${mistakeSources}/ZeroRefused.cpp SOURCE ${programSource}
    FIND [=[    return distance >= 0.0f && std::isfinite(TinhTienTaxi(distance));]=]
    REPLACE [=[    return distance > 0.0f && std::isfinite(TinhTienTaxi(distance)); // mistake: 0 is refused]=])

# This suite's mendings, each taken out alone: the exercise as set reads the distance once and
# prints whatever fare it gives.
wrong_version_source(${mistakeSources}/NegativeFare.cpp SOURCE ${programSource}
    FIND [=[    return distance >= 0.0f && std::isfinite(TinhTienTaxi(distance));]=]
    REPLACE [=[    return std::isfinite(TinhTienTaxi(distance)); // mistake: a negative distance passes]=])
wrong_version_source(${mistakeSources}/InfiniteFare.cpp SOURCE ${programSource}
    FIND [=[    return distance >= 0.0f && std::isfinite(TinhTienTaxi(distance));]=]
    REPLACE [=[    return distance >= 0.0f; // mistake: a fare beyond the float range passes, as inf]=])
wrong_version_source(${mistakeSources}/NegativeZeroFare.cpp SOURCE ${programSource}
    FIND [=[    if (distance == 0.0f) {
        distance = 0.0f; // "-0" reads as negative zero, which would print as -0
    }]=]
    REPLACE [=[    // Mistake: "-0" stays negative zero, and its fare prints as -0.]=])

# The program as the exercise was set: every distance read is taken as it is.
wrong_version_source(${mistakeSources}/AsSet.cpp SOURCE ${programSource}
    FIND [=[    return distance >= 0.0f && std::isfinite(TinhTienTaxi(distance));]=]
    REPLACE [=[    static_cast<void>(distance); // every distance read is taken as it is
    return true;]=]
    FIND [=[    if (distance == 0.0f) {
        distance = 0.0f; // "-0" reads as negative zero, which would print as -0
    }]=]
    REPLACE [=[]=])
