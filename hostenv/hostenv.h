/* Host stand-ins: the window classes that the French dialog templates name
   (BorDlg, BorBtn, BorShade, BorCheck) and the masked-edit class MaskEdit.
   A client registers them before it opens a French dialog; KWIL.DLL itself
   registers none of them.

   BorDlg    a dialog class (DefDlgProc, DLGWINDOWEXTRA): CLASS "BorDlg" in a
             template gives an ordinary dialog.
   BorBtn    a push button whose face is drawn from its control id: a symbol
             and a word (1 "OK", 2 "Annuler", 9 "Aide"; also 3-7); a
             non-empty window text replaces the word. Behaves as a standard
             push button (BS_DEFPUSHBUTTON makes it the default: Enter).
   BorShade  decoration: the low four bits of the style choose the kind
             (HOSTENV_SHADE_*); a window text is drawn as a heading.
   BorCheck  an automatic check box, whatever button style the template gives.
   MaskEdit  a single-line edit whose initial window text is its mask: '#'
             takes one digit, every other character is a literal kept in
             place ("####-##-##", "##:##"). The user sees the literals and
             '_' in empty slots; typing a digit fills the first slot at or
             after the caret (with none there, the first empty slot),
             anything else is refused; Backspace and Delete
             empty slots. WM_GETTEXT gives the text with its literals and a
             blank for every empty slot ("2026-12-  "). WM_SETTEXT sets the
             value: a text of the mask's length with the literals in place is
             taken position by position, any other text gives its digits in
             order to the slots from the first. The style bits 0x3000 that
             French time fields carry are the class's own and are ignored
             (they are removed from the window style, where they would mean
             ES_WANTRETURN and ES_NUMBER). An empty mask gives a plain edit. */
#ifndef HOSTENV_H
#define HOSTENV_H

#include <windows.h>

/* BorShade kinds (style & 0x0F). */
#define HOSTENV_SHADE_RECESSED 1 /* recessed panel (also 0) */
#define HOSTENV_SHADE_HDIP 2     /* horizontal dividing line, recessed */
#define HOSTENV_SHADE_VDIP 3     /* vertical dividing line, recessed */
#define HOSTENV_SHADE_HBUMP 4    /* horizontal dividing line, raised */
#define HOSTENV_SHADE_VBUMP 5    /* vertical dividing line, raised */
#define HOSTENV_SHADE_RAISED 6   /* raised panel */

/* MaskEdit style bits that belong to the class (removed from the window). */
#define HOSTENV_MASKEDIT_OWN_STYLES 0x3000

#ifdef __cplusplus
extern "C" {
#endif

/* Registers all five classes as global classes of the calling process.
   Returns 1 when every class is registered (or was already). A client that
   frees the library takes the classes away with it (no window of them may
   be left then). */
int WINAPI RegisterHostClasses(void);

#ifdef __cplusplus
}
#endif

#endif
