# rosterdesk's known mistakes: each wrong version is one of the program's own sources with one
# change, made at configure time (wrong_version_source) into a folder named after the mistake,
# and built with the program's other sources. The cases file declares each mistake and says
# what it gives.
wrong_version_source(${mistakeSources}/DontExistMissing/performlib/theSystem.cpp SOURCE ${programSource}/performlib/theSystem.cpp
    FIND [=[        std::cout << "DON'T EXIST" << std::endl;]=]
    REPLACE [=[        // Mistake: a choice outside the menu gets no answer.]=])
wrong_version_source(${mistakeSources}/IdBeforeDayOfBirth/performlib/saveInformation.cpp SOURCE ${programSource}/performlib/saveInformation.cpp
    FIND [=[    if (askLine("Name: ", name) && askLine("Day of birth: ", dob) && askLine("ID: ", id) &&]=]
    REPLACE [=[    // Mistake: the ID is asked for before the day of birth.
    if (askLine("Name: ", name) && askLine("ID: ", id) && askLine("Day of birth: ", dob) &&]=])
wrong_version_source(${mistakeSources}/LineBreakLeftAfterChoice/performlib/theSystem.cpp SOURCE ${programSource}/performlib/theSystem.cpp
    FIND [=[        discardLineBreak(); // normally the line break after the number]=]
    REPLACE [=[        // Mistake: the line break after the choice is left for the name to read.]=])
