/* The catalog entries that code names by number, for KWIL.DLL and CORDEX.DLL
   alike (the texts are in catalog_en.rc and catalog_fr.rc). */
#ifndef KWIL_CATALOG_IDS_H
#define KWIL_CATALOG_IDS_H

/* The French text of entry n is entry n + CATALOG_FRENCH_OFFSET. */
#define CATALOG_FRENCH_OFFSET 10000

/* The file-error templates ShowOpenFileError is given: "CANNOT OPEN %s FOR
   WRITING REASON: %s" for a file opened to write or create, "... FOR READING
   ..." for one opened to read. */
#define MSG_CANNOT_OPEN_FOR_WRITING 605
#define MSG_CANNOT_OPEN_FOR_READING 606

/* The reason of file error n is entry MSG_FILE_ERROR_REASON + n, for n up to
   MSG_LAST_FILE_ERROR_CODE; the first ("Unknown") serves codes without one. */
#define MSG_FILE_ERROR_REASON 1412
#define MSG_LAST_FILE_ERROR_CODE 88

/* "VISUAL ORVA": the caption of every message box. */
#define MSG_CAPTION 4051

#endif
