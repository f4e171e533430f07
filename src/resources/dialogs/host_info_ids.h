/* Control ids of the host information dialog, shared by both templates and
   the dialog procedure (plain defines: the resource compiler reads them). */
#ifndef HOST_INFO_IDS_H
#define HOST_INFO_IDS_H

#define IDC_HI_EXECUTIVE     400 /* ORVA executing */
#define IDC_HI_DATE_FORMAT   401
#define IDC_HI_VERSION       403
#define IDC_HI_CONNECTION    405 /* DDE status */
#define IDC_HI_MONITOR_FILTERS 406
#define IDC_HI_TASK_FILTERS  407
#define IDC_HI_TIME          408
#define IDC_HI_DATE          409
#define IDC_HI_DATABASE      410

#define IDC_HI_HELP          9

#endif
