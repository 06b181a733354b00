#pragma once

#include <string>

// A signal as a person reads it: "SIGSEGV (Segmentation fault)".
std::string signalName(int signal);
