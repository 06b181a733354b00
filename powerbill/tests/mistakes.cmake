# powerbill's known mistakes: each wrong version is the program's own source with one change,
# made at configure time (wrong_version_source), so that it stays the program in every other
# way. The cases file declares each mistake and says what it gives.
wrong_version_source(${mistakeSources}/FactorAsFloat.cpp SOURCE ${programSource}
    FIND [=[    const double withFactor = static_cast<double>(amount) * 1.1;]=]
    REPLACE [=[    const double withFactor = amount * 1.1f; // mistake: the factor is the float 1.1f]=])
wrong_version_source(${mistakeSources}/FusedMultiplyAdd.cpp SOURCE ${programSource}
    FIND [=[    if (consumption <= 50.0f) {
        amount = 1484.0f * consumption;
    } else if (consumption <= 100.0f) {
        amount = (consumption - 50.0f) * 1533.0f + 74200.0f;
    } else if (consumption <= 200.0f) {
        amount = (consumption - 100.0f) * 1786.0f + 150850.0f;
    } else if (consumption <= 300.0f) {
        amount = (consumption - 200.0f) * 2242.0f + 329450.0f;
    } else if (consumption <= 400.0f) {
        amount = (consumption - 300.0f) * 2503.0f + 553650.0f;
    } else {
        amount = (consumption - 400.0f) * 2587.0f + 803950.0f;]=]
    REPLACE [=[    // Mistake: each tier is one fused multiply-add, rounded once.
    if (consumption <= 50.0f) {
        amount = 1484.0f * consumption;
    } else if (consumption <= 100.0f) {
        amount = std::fma(consumption - 50.0f, 1533.0f, 74200.0f);
    } else if (consumption <= 200.0f) {
        amount = std::fma(consumption - 100.0f, 1786.0f, 150850.0f);
    } else if (consumption <= 300.0f) {
        amount = std::fma(consumption - 200.0f, 2242.0f, 329450.0f);
    } else if (consumption <= 400.0f) {
        amount = std::fma(consumption - 300.0f, 2503.0f, 553650.0f);
    } else {
        amount = std::fma(consumption - 400.0f, 2587.0f, 803950.0f);]=])
wrong_version_source(${mistakeSources}/NoFactor.cpp SOURCE ${programSource}
    FIND [=[    const double withFactor = static_cast<double>(amount) * 1.1;]=]
    REPLACE [=[    const double withFactor = static_cast<double>(amount); // mistake: no factor 1.1]=])
wrong_version_source(${mistakeSources}/RetryWithIf.cpp SOURCE ${programSource}
    FIND [=[    while (!isAcceptable(value)) {]=]
    REPLACE [=[    if (!isAcceptable(value)) { // mistake: a refused answer is asked for again only once]=])
wrong_version_source(${mistakeSources}/TiersInDouble.cpp SOURCE ${programSource}
    FIND [=[float TinhTienDien(float consumption)
{
    float amount = 0;]=]
    REPLACE [=[// Mistake: the tiers are computed in double.
float TinhTienDien(double consumption)
{
    double amount = 0;]=])
wrong_version_source(${mistakeSources}/ZeroRefused.cpp SOURCE ${programSource}
    FIND [=[    return consumption >= 0.0f && std::isfinite(TinhTienDien(consumption));]=]
    REPLACE [=[    // Mistake: zero is refused.
    return consumption > 0.0f && std::isfinite(TinhTienDien(consumption));]=])
wrong_version_source(${mistakeSources}/ConsumptionAsInt.cpp SOURCE ${programSource}
    FIND [=[    float consumption = 0;]=]
    REPLACE [=[    int consumption = 0; // mistake: the consumption is an int]=])
# Everything in double, as a learner who "computes in double" writes it: the consumption declared
# and read as a double, every tier step and the factor in double, the amount printed as a double.
wrong_version_source(${mistakeSources}/EverythingInDouble.cpp SOURCE ${programSource}
    FIND [=[float TinhTienDien(float consumption)
{
    float amount = 0;]=]
    REPLACE [=[// Mistake: everything in double.
double TinhTienDien(double consumption)
{
    double amount = 0;]=]
    FIND [=[    const double withFactor = static_cast<double>(amount) * 1.1;]=]
    REPLACE [=[    const double withFactor = amount * 1.1;]=]
    FIND [=[    return static_cast<float>(withFactor);]=]
    REPLACE [=[    return withFactor;]=]
    FIND [=[bool isValidConsumption(float consumption)]=]
    REPLACE [=[bool isValidConsumption(double consumption)]=]
    FIND [=[    float consumption = 0;]=]
    REPLACE [=[    double consumption = 0;]=])

# This suite's mendings, each taken out alone: the exercise as set refuses only a negative
# consumption, and prints whatever amount it gives.
wrong_version_source(${mistakeSources}/InfiniteAmount.cpp SOURCE ${programSource}
    FIND [=[    return consumption >= 0.0f && std::isfinite(TinhTienDien(consumption));]=]
    REPLACE [=[    return consumption >= 0.0f; // mistake: an amount beyond the float range passes, as inf]=])
wrong_version_source(${mistakeSources}/NegativeZeroAmount.cpp SOURCE ${programSource}
    FIND [=[    if (consumption == 0.0f) {
        consumption = 0.0f; // "-0" reads as negative zero, which would print as -0
    }]=]
    REPLACE [=[    // Mistake: "-0" stays negative zero, and its amount prints as -0.]=])

# The program as the exercise was set: only a negative consumption is asked for again.
wrong_version_source(${mistakeSources}/AsSet.cpp SOURCE ${programSource}
    FIND [=[    return consumption >= 0.0f && std::isfinite(TinhTienDien(consumption));]=]
    REPLACE [=[    return consumption >= 0.0f;]=]
    FIND [=[    if (consumption == 0.0f) {
        consumption = 0.0f; // "-0" reads as negative zero, which would print as -0
    }]=]
    REPLACE [=[]=])
