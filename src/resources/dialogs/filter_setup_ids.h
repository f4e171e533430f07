/* Control ids of the filter setup dialog, shared by both templates and the
   dialog procedure (plain defines: the resource compiler reads them). */
#ifndef FILTER_SETUP_IDS_H
#define FILTER_SETUP_IDS_H

#define IDC_FILTER_MONITOR       400 /* monitor filter names */
#define IDC_FILTER_TASK          401 /* task filter names */
#define IDC_FILTER_TASK_LISTS    404
#define IDC_FILTER_EVENT_LISTS   405
#define IDC_FILTER_HISTORIES     406

#define IDC_FILTER_HELP          9

#endif
