// Temporary: until the stand-in classes land.
#include "hostenv.h"
extern "C" int WINAPI RegisterHostClasses(void) { return 0; }
