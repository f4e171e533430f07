/* The public header compiles as C too, with its layout checks. */
#include "kwil.h"

int KwilHeaderCompilesAsC(void) { return (int)sizeof(RecordList); }
