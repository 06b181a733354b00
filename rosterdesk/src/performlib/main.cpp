#include <iostream>
#include <vector>

#include "lib/rosterSummary.h"
#include "lib/theSystem.h"

// How the program ends: its output is flushed, and the exit status returned. When a write to
// standard output failed (a full disk, for instance), the program has not done its job: it
// says so in one line on standard error and exits with status 1.
int endStatus()
{
    if (!std::cout.flush()) {
        std::cerr << "rosterdesk: cannot write standard output\n";
        return 1;
    }
    return 0;
}

int main()
{
    // The roster owns its heap records until the process ends.
    std::vector<staff*> personnel;
    mySystem(personnel);
    std::cout << std::endl; // end the line that the dialogue left open
    writeRoster(personnel);
    return endStatus();
}
