/* Host stand-ins: the window classes that the French dialog templates name
   (BorDlg, BorBtn, BorShade, BorCheck) and the masked-edit class MaskEdit.
   A client registers them before it opens a French dialog; KWIL.DLL itself
   registers none of them. */
#ifndef HOSTENV_H
#define HOSTENV_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Registers all five classes as global classes of the calling process.
   Returns 1 when every class is registered (or was already). */
int WINAPI RegisterHostClasses(void);

#ifdef __cplusplus
}
#endif

#endif
