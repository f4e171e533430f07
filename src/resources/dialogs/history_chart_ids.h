/* Control ids of the history chart settings dialog, shared by both templates
   and the dialog procedure (plain defines: the resource compiler reads them). */
#ifndef HISTORY_CHART_IDS_H
#define HISTORY_CHART_IDS_H

/* Sort column: 100 + column. */
#define IDC_CHART_SORT_NAME       100
#define IDC_CHART_SORT_SCHEDULE   101
#define IDC_CHART_SORT_START      102
#define IDC_CHART_SORT_LAG        103
#define IDC_CHART_SORT_RUN        104
#define IDC_CHART_SORT_MEMORY     105
#define IDC_CHART_SORT_IO         106
#define IDC_CHART_SORT_CPU        107
#define IDC_CHART_SORT_COUNT      108
#define IDC_CHART_ASCENDING       109
#define IDC_CHART_DESCENDING      110

#define IDC_CHART_STACKED         302
#define IDC_CHART_LAG             480 /* Include */
#define IDC_CHART_RUN             481
#define IDC_CHART_IO              482
#define IDC_CHART_CPU             483
#define IDC_CHART_NORMAL          486 /* chart type */
#define IDC_CHART_24_HOUR         487
#define IDC_CHART_TIME_SCALE      488
#define IDC_CHART_DIVISIONS       490 /* maximum divisions (3) */
#define IDC_CHART_SHOW_VALUES     602

/* History list columns. */
#define IDC_CHART_COL_SCHED_DATE  700
#define IDC_CHART_COL_SCHED_TIME  701
#define IDC_CHART_COL_START_DATE  702
#define IDC_CHART_COL_START_TIME  703
#define IDC_CHART_COL_STOP_DATE   704
#define IDC_CHART_COL_STOP_TIME   705
#define IDC_CHART_COL_RUN         707
#define IDC_CHART_COL_LAG         708
#define IDC_CHART_COL_IO          709
#define IDC_CHART_COL_CPU         710
#define IDC_CHART_COL_COUNT       711
#define IDC_CHART_COL_MEMORY      712

#define IDC_CHART_HELP            9

#endif
