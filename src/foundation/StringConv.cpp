/*
 * Creates the shared streams, one for reading and one for writing.
 */
#include "foundation/StringConv.h"

std::istringstream StringConvUtil::istrm(std::ios::in);
std::ostringstream StringConvUtil::ostrm(std::ios::out);
