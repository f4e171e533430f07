/* Control ids of the Request Monitor dialog, shared by both templates and
   the dialog procedure (plain defines: the resource compiler reads them). */
#ifndef MONITOR_IDS_H
#define MONITOR_IDS_H

#define IDC_MON_ALL          400 /* All Applications */
#define IDC_MON_SYSVAR       401 /* System Variable */
#define IDC_MON_APPLICATION  402 /* By Application Name (12) */
#define IDC_MON_GROUP        403 /* By Group Name (32) */
#define IDC_MON_PLANNED_YES  404
#define IDC_MON_PLANNED_NO   405
#define IDC_MON_PLANNED_SYS  406 /* Use System Variable */
#define IDC_MON_NOSTAT_YES   407
#define IDC_MON_NOSTAT_NO    408
#define IDC_MON_TODAY        409
#define IDC_MON_YESTERDAY    410
#define IDC_MON_HOURS        411 /* Hours (6) */
#define IDC_MON_FILTERS      413 /* Filters Active */

#define IDC_MON_HELP         9

#endif
