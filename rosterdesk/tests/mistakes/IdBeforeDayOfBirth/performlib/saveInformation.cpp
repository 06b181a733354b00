#include "lib/saveInformation.h"

#include <iostream>

#include "lib/readInput.h"

void saveInfo(std::string& name, std::string& id, std::string& dob, std::string& address,
              float& heSoLuong, std::string& startedDay)
{
    // Mistake: the ID is asked for before the day of birth.
    if (askLine("Name: ", name) && askLine("ID: ", id) && askLine("Day of birth: ", dob) &&
        askLine("Address: ", address) && askAnyNumber("He so luong: ", heSoLuong)) {
        discardLineBreak(); // normally the line break after the number
        askLine("Started Day: ", startedDay);
    }
}
