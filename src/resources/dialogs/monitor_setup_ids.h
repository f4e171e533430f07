/* Control ids of the monitor setup dialog, shared by both templates and the
   dialog procedure (plain defines: the resource compiler reads them). */
#ifndef MONITOR_SETUP_IDS_H
#define MONITOR_SETUP_IDS_H

#define IDC_SETUP_SINGLE_LIST    400 /* display mode 400 */
#define IDC_SETUP_SEPARATE       401 /* display mode 401 */
#define IDC_SETUP_INTERVAL       402 /* seconds between updates (2) */
#define IDC_SETUP_FONT           403
#define IDC_SETUP_TITLES         404
#define IDC_SETUP_CENTER         405
#define IDC_SETUP_FRAME          107
#define IDC_SETUP_ROW_FIRST      500 /* 500..505: the owner-drawn status rows */
#define IDC_SETUP_ROW_LAST       505
#define IDC_SETUP_TEXT_FIRST     550 /* 550..555: "<-" text colour of row id - 50 */
#define IDC_SETUP_TEXT_LAST      555

#define IDC_SETUP_HELP           9

#endif
