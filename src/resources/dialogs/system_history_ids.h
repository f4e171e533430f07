/* Control ids of the system history dialogs, shared by the four templates
   and the dialog procedure (plain defines: the resource compiler reads them). */
#ifndef SYSTEM_HISTORY_IDS_H
#define SYSTEM_HISTORY_IDS_H

#define IDC_SH_APPLICATION   750 /* application name (31) */
#define IDC_SH_START_DATE    751
#define IDC_SH_START_TIME    752
#define IDC_SH_END_DATE      753
#define IDC_SH_END_TIME      754
#define IDC_SH_TASK_FILE     757 /* task-name file (80), version 1.1 */
#define IDC_SH_BROWSE        758
#define IDC_SH_AVERAGE       759 /* average (2), version 1.1 */
#define IDC_SH_LAST_RUN      760
#define IDC_SH_MAKE_CURRENT  761
#define IDC_SH_EDIT          762

#define IDC_SH_HELP          9

#endif
