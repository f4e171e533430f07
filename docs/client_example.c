/* A small client of KWIL.DLL: catalog texts in both languages, a message
   from a template, and the Request Monitor dialog on the last request. */
#include <stdio.h>
#include <string.h>

#include "kwil.h"    /* link with libKWIL.a (or KWIL.lib); KWIL.DLL and CORDEX.DLL beside the program */
#include "hostenv.h" /* only for a client without BWCC of its own: link libHOSTENV.a */

int main(void)
{
    char text[128];
    char request[MONITOR_REQUEST_LENGTH + 1];

    RegisterHostClasses();              /* the classes French dialogs name */

    MyLoadString(300, text, 0);         /* "READY" */
    printf("English: %s\n", text);
    SetLanguage(KWIL_FRENCH);           /* 1 English (the default), 2 French */
    MyLoadString(300, text, 0);         /* "Pr\xEAt" in Windows-1252 */
    printf("French: %s\n", text);
    SetLanguage(KWIL_ENGLISH);

    GetTemplateMessage(NULL, 4046, 3, text);
    printf("%s\n", text);               /* "Print Aborted on copy 3" */

    /* The last monitor request: all applications, planned, no status,
       filters off, term "T", no group. */
    memset(request, ' ', MONITOR_REQUEST_LENGTH);
    memcpy(request, "ML*", 3);
    memcpy(request + 14, "YNN1T", 5);
    request[MONITOR_REQUEST_LENGTH] = '\0';
    if (GetMonitorCommand(NULL, request))     /* OK: the record holds the new request */
        printf("new request: %.81s\n", request);
    else                                      /* Cancel: unchanged */
        printf("request unchanged\n");
    return 0;
}
