#pragma once

#include <string>

// The readable form of a mangled type name, or the name unchanged when it is not one.
std::string cxaDemangle(std::string mangled);
